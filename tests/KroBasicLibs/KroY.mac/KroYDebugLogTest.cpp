#include "KroYDebugLog.h"

#include "FileUtilFixture.h"
#include "KroYPathSpecUtil.h"
#include "KroZDebug.h"

#include <fstream>
#include "KroZStringEx2.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class KroYDebugLogTest : public FileUtilFixture {
protected:
    void TearDown() override
    {
        Log().SetLogMode(0, nullptr, nullptr);
        KroYDebugLogSession::ms_bRecordDebugLog = 0;
        KroYDebugLogSession::m_pCallBack = nullptr;
        FileUtilFixture::TearDown();
    }
    static KroYDebugLog& Log() { return KroYDebugLog::m_theKroYDebugLog; }
    static std::string Message(int slot)
    {
        KroYDebugLogElement record;
        EXPECT_TRUE(Log().GetRecord(slot, &record)) << slot;
        return static_cast<const char*>(record.m_Message);
    }
};

TEST_F(KroYDebugLogTest, SwitchedOffItKeepsNothing)
{
    Log().AddLog("dropped", nullptr, 0);
    EXPECT_EQ(Log().GetRecordCount(), 0);
    EXPECT_FALSE(Log().IsLogging());
    Log().SetLogMode(4, nullptr, "on");
    Log().AddLog("kept", nullptr, 0);
    EXPECT_EQ(Message(0), "kept");
    Log().SetLogMode(0, nullptr, nullptr);
    EXPECT_EQ(Log().GetRecordCount(), 0);
    Log().AddLog("dropped again", nullptr, 0);
    EXPECT_EQ(Log().GetRecordCount(), 0);
}

TEST_F(KroYDebugLogTest, TheRingWrapsOverTheOldest)
{
    Log().SetLogMode(3, nullptr, "ring");
    for (const char* line : {"one", "two", "three", "four", "five"})
        Log().AddLog(line, "src/File.cpp", 7);
    EXPECT_EQ(Message(0), "four");
    EXPECT_EQ(Message(1), "five");
    EXPECT_EQ(Message(2), "three");
    EXPECT_EQ(Log().GetRingIndex(), 2);
    KroYDebugLogElement record;
    ASSERT_TRUE(Log().GetRecord(1, &record));
    EXPECT_STREQ(record.m_File, "src/File.cpp");
    EXPECT_EQ(record.m_nLine, 7);
    EXPECT_FALSE(Log().GetRecord(3, &record));
}

TEST_F(KroYDebugLogTest, SessionsWriteEnterAndExitLines)
{
    Log().SetLogMode(8, nullptr, "sessions");
    {
        KroYDebugLogSession failing("Failing()", "a.cpp", 10);
        failing.SetReturn(-1);
        KroYDebugLogSession plain("Plain()", nullptr, 0);
    }
    EXPECT_EQ(Message(0), "Failing() Enterd.");
    EXPECT_EQ(Message(1), "Plain() Enterd.");
    EXPECT_EQ(Message(2), "Plain() Exit.");
    EXPECT_EQ(Message(3), "Failing() Exit. (ret=-1)");
    KroYDebugLogElement record;
    ASSERT_TRUE(Log().GetRecord(3, &record));
    EXPECT_EQ(record.m_Indent, KroYDebugLogElement::INDENT_LEAVE);
    EXPECT_EQ(record.m_File.GetLength(), 0);
}

KroYDebugLogElement Record(KroYDebugLogElement::_INDENT indent, const char* message, const char* file, int line)
{
    KroYDebugLogElement record;
    record.m_Time = KroYHPCounter(3, 250);
    record.m_Thread = reinterpret_cast<MPTaskID>(uintptr_t(0x1234));
    record.m_Message = message;
    record.m_File = file;
    record.m_nLine = line;
    record.m_Indent = indent;
    return record;
}

TEST_F(KroYDebugLogTest, RecordTextFollowsTheIndentMarks)
{
    struct Case {
        KroYDebugLogElement::_INDENT indent;
        const char* file;
        int line;
        const char* text;
        int used;
        int runningAfter;
    };
    const Case cases[] = {
        {KroYDebugLogElement::INDENT_LOGGER, "", 0, "{ start", 0, 2},
        {KroYDebugLogElement::INDENT_ENTER, "dir/Code.cpp", 12, "  { start\"Code.cpp\"+12", 2, 4},
        {KroYDebugLogElement::INDENT_NONE, "", 0, "    start", 4, 4},
        {KroYDebugLogElement::INDENT_LEAVE, "", 0, "  } start", 2, 2},
        {KroYDebugLogElement::INDENT_LEAVE, "", 0, "} start", 0, 0},
    };
    int running = -5;  // a negative running indent counts as 0
    const KroYHPCounter base(1, 0);
    for (const Case& c : cases) {
        int used = -1;
        const KroZString text = Record(c.indent, "start", c.file, c.line).GetLogMessage(base, &running, &used);
        EXPECT_EQ(std::string(static_cast<const char*>(text)), std::string("    2.000250 00001234 ") + c.text);
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(running, c.runningAfter);
    }
}

TEST_F(KroYDebugLogTest, FileLinesCarryEveryField)
{
    const KroYPathSpecA path = File("call.log");
    Log().SetLogMode(4, &path, "file");
    EXPECT_TRUE(Log().IsFileLogging());
    Log().AddLog("no file", nullptr, 0);
    Log().AddLog2("with", " extra", "x.cpp", 5, KroYDebugLogElement::INDENT_ENTER);
    EXPECT_EQ(Log().GetRingIndex(), 0);
    const std::string text = m_Tree.ReadFile("call.log");
    const size_t firstEnd = text.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_EQ(text.find("Call log..."), firstEnd + 1) << text;
    EXPECT_NE(text.find("\tno file\t\t*\t0\t0"), std::string::npos) << text;
    EXPECT_NE(text.find("\twith\t extra\tx.cpp\t5\t1"), std::string::npos) << text;
}

TEST_F(KroYDebugLogTest, TheOpenFileStaysForItsPathOnly)
{
    const KroYPathSpecA first = File("first.log");
    const KroYPathSpecA second = File("second.log");
    Log().SetLogMode(4, &first, "file");
    Log().AddLog("one", nullptr, 0);
    Log().SetLogMode(4, &first, "file");
    Log().AddLog("two", nullptr, 0);
    Log().SetLogMode(4, &second, "file");
    Log().AddLog("three", nullptr, 0);
    const std::string firstText = m_Tree.ReadFile("first.log");
    EXPECT_NE(firstText.find("\tone\t"), std::string::npos) << firstText;
    EXPECT_NE(firstText.find("\ttwo\t"), std::string::npos) << firstText;
    EXPECT_EQ(firstText.find("three"), std::string::npos) << firstText;
    EXPECT_NE(m_Tree.ReadFile("second.log").find("\tthree\t"), std::string::npos);
}

TEST_F(KroYDebugLogTest, AFileThatCannotBeMadeSendsLinesToTheRing)
{
    const KroYPathSpecA missing = File("no/such/folder/call.log");
    Log().SetLogMode(4, &missing, "file");
    Log().AddLog("to the ring", nullptr, 0);
    EXPECT_FALSE(Log().IsFileLogging());
    EXPECT_EQ(Message(0), "to the ring");
}

TEST_F(KroYDebugLogTest, FormattedLinesAreCut)
{
    Log().SetLogMode(2, nullptr, "format");
    EXPECT_EQ(Log().AddLogFormat("a=%d b=%s", 1, "x"), 0);
    EXPECT_EQ(Message(0), "a=1 b=x");
    const std::string huge(200000, 'y');
    Log().AddLogFormat("%s", huge.c_str());
    EXPECT_EQ(Message(1).size(), 102400u);
}

TEST_F(KroYDebugLogTest, CoreLogsGoToAFileOnlyWhenThereIsSomething)
{
    KroZStringEx2 asserts;
    KroZStringEx2 traces;
    KroZDebug::GetAssertLog(&asserts, "\r\n");
    KroZDebug::GetTraceLog(&traces);
    if (asserts.GetLength() == 0 && traces.GetLength() == 0) {
        EXPECT_EQ(Log().WriteZDebugLog(File("none.txt")), 1);
        EXPECT_FALSE(m_Tree.Exists("none.txt"));
    }
    KroZDebug::Assert(0, "tests/DebugLog", __LINE__, "a quiet test assertion", 1);
    EXPECT_EQ(Log().WriteZDebugLog(File("core.txt")), 0);
    const std::string text = m_Tree.ReadFile("core.txt");
    EXPECT_EQ(text.rfind("KroYDebugLog::WriteZDebugLog() : KroZ Level Assert Log ...", 0), 0u) << text;
    EXPECT_NE(text.find("a quiet test assertion"), std::string::npos);
    EXPECT_EQ(Log().WriteZDebugLog(KroYPathSpecA()), -1);
    EXPECT_EQ(Log().WriteZDebugLog(static_cast<KroZStorage*>(nullptr)), -1);
}

struct CallBackLog {
    std::vector<std::string> events;
};
CallBackLog g_CallBacks;

void RecordCallBack(uint64_t magic, int entered, MPTaskID, KroYDebugLogSession* session, KroZListDebugLog* list)
{
    g_CallBacks.events.push_back(std::to_string(magic) + (entered ? " enter " : " leave ") + session->GetName() + " " +
                                 std::to_string(list ? list->m_Sessions.GetNum() : -1));
}

TEST_F(KroYDebugLogTest, RecordedSessionsKeepAPerThreadStack)
{
    g_CallBacks.events.clear();
    KroYDebugLogSession::ms_bRecordDebugLog = 1;
    KroYDebugLogSession::m_magicForCallBack = 9;
    KroYDebugLogSession::m_pCallBack = RecordCallBack;
    {
        KroYDebugLogSession outer("outer", nullptr, 0);
        KroYDebugLogSession inner("inner", nullptr, 0);
        std::thread other([] { KroYDebugLogSession elsewhere("elsewhere", nullptr, 0); });
        other.join();
    }
    EXPECT_EQ(g_CallBacks.events, (std::vector<std::string>{"9 enter outer 1", "9 enter inner 2", "9 enter elsewhere 1",
                                                           "9 leave elsewhere -1", "9 leave inner 1",
                                                           "9 leave outer -1"}));
    EXPECT_EQ(KroYDebugLogSession::ms_DebugLogList.GetNum(), 0);
}

TEST_F(KroYDebugLogTest, SwitchingOffWhileThreadsWriteIsSafe)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&stop] {
            while (!stop.load())
                KroYDebugLog::m_theKroYDebugLog.AddLog2("line", " extra", "file.cpp", 1, KroYDebugLogElement::INDENT_NONE);
        });
    }
    for (int i = 0; i < 200; ++i)
        Log().SetLogMode(i % 2 ? 0 : 5 + i % 7, nullptr, "toggle");
    stop = true;
    for (std::thread& writer : writers)
        writer.join();
}

TEST_F(KroYDebugLogTest, TestCodeWritesItsLogIntoTheEngineTemporaryFolder)
{
    Log().TestCode();
    EXPECT_TRUE(Log().IsLogging());
    EXPECT_TRUE(Log().IsFileLogging());
    KroYPathSpecDirA folder;
    ASSERT_EQ(KroYPathSpecUtil::GetOSTemporaryDirA(&folder), 0);
    const std::string log = std::string(static_cast<const char*>(folder.GetFullpathString())) + "/KroYErrLog.txt";
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("KroYDebugLog::TestCode() Try\t Entered(Logger)."), std::string::npos) << text;
    EXPECT_NE(text.find("TestCode3() : Session 4\t Enterd."), std::string::npos) << text;
    EXPECT_NE(text.find("a=1.500000 b=2 c=three"), std::string::npos) << text;
    EXPECT_NE(text.find("KroYDebugLog::TestCode() Try\t Exit(Logger)."), std::string::npos) << text;
    Log().SetLogMode(0, nullptr, nullptr);
    KroYPathSpecUtil::ReleaseTemporaryFolder();
}

} // namespace
