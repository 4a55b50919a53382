#include "KroZDebug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KroZString.h"
#include "KroZStringEx2.h"
#include "StringsTextFixtures.h"

namespace {
namespace fs = std::filesystem;

constexpr time_t kFixedTime = 1767323045;  // 2026/01/02 03:04:05 UTC
time_t g_now = kFixedTime;
time_t FixedClock() { return g_now; }

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string LogText(const char* lineEnd)
{
    KroZStringEx2 out;
    KroZDebug::GetAssertLog(&out, lineEnd);
    return static_cast<const char*>(out);
}

int CountOf(const char* path)
{
    const std::string log = LogText("\n");
    const std::string needle = std::string(path) + "(";
    const size_t at = log.find(needle);
    if (at == std::string::npos)
        return 0;
    const size_t cnt = log.find("Cnt=", at);
    return std::atoi(log.c_str() + cnt + 4);
}

// Runs each test in a fresh temporary working directory with the calendar clock fixed, and
// closes and removes the debug file afterwards.
class KroZDebugFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        m_previous = fs::current_path();
        m_dir = fs::temp_directory_path() / ("kroz-debug-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
        g_now = kFixedTime;
        KroZDebug::SetClockFunc(FixedClock);
        KroZDebug::DeleteFile();
    }
    void TearDown() override
    {
        KroZDebug::DeleteFile();
        KroZDebug::SetTraceFunc(nullptr);
        KroZDebug::SetAssertFunc(nullptr);
        KroZDebug::SetClockFunc(nullptr);
        fs::current_path(m_previous);
        fs::remove_all(m_dir);
    }
    std::string DebugFile()
    {
        KroZDebug::CloseDebugFile();
        return ReadFile(m_dir / "KroZDebugLog.txt");
    }

    fs::path m_previous;
    fs::path m_dir;
};

const std::string kOpenLine = "--- Open Debug File 2026/01/02 03:04:05 ---\n";
const std::string kCloseLine = "--- Close Debug File 2026/01/02 03:04:05 ---\n";

std::vector<std::string> g_traced;
void CaptureTrace(const char* text) { g_traced.push_back(text != nullptr ? text : "<flush>"); }
}

TEST(KroZDebug, TrueConditionRecordsNothing)
{
    const uint64_t total = KroZDebug::GetAssertFailureCount();
    int sum = 0;
    const int distinct = KroZDebug::GetAssertCnt(&sum);
    KroZDebug::Assert(1, "true/path", 1, "never");
    KROZ_ASSERT(true, "true/path", "never");
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), total);
    int sumAfter = 0;
    EXPECT_EQ(KroZDebug::GetAssertCnt(&sumAfter), distinct);
    EXPECT_EQ(sumAfter, sum);
}

TEST(KroZDebug, OneEntryPerAssertionWithCountAndFirstOrdinal)
{
    const int first = static_cast<int>(KroZDebug::GetAssertFailureCount());
    for (int i = 0; i < 5; ++i)
        KroZDebug::Assert(0, "count/five.cpp", 12, "five times");
    KroZDebug::Assert(0, "count/other.cpp", 1, nullptr);
    KroZDebug::Assert(0, nullptr, 2, nullptr, 1, 0, nullptr);
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), static_cast<uint64_t>(first + 7));
    const std::string log = LogText("\n");
    EXPECT_NE(log.find("count/five.cpp(12) : Cnt=5 No=" + std::to_string(first) + " five times\n"), std::string::npos);
    EXPECT_NE(log.find("count/other.cpp(1) : Cnt=1 No=" + std::to_string(first + 5) + " \n"), std::string::npos);
    EXPECT_NE(log.find("(2) : Cnt=1 No=" + std::to_string(first + 6) + " \n"), std::string::npos);
}

TEST(KroZDebug, KeysAreBitExact)
{
    // "ab", line 3, "A": path hash 'A' ^ ('B' << 1) = 197, so the key is 65 * 2^32 + (3 ^ 197).
    KroZDebug::Assert(0, "ab", 3, "A");
    KroZDebug::Assert(0, "key/explicit", 99, "explicit", 1, (65ull << 32) | (3u ^ 197u));
    EXPECT_EQ(CountOf("ab"), 2);
    // Shifts run 0 .. 24 and wrap; letters fold to upper case in paths only.
    KroZDebug::Assert(0, std::string(26, 'a').c_str(), 0, nullptr);
    KroZDebug::Assert(0, "wrap/explicit", 5, nullptr, 1, 0x7E00007Eull);
    EXPECT_EQ(CountOf(std::string(26, 'a').c_str()), 2);
    // Bytes above 0x7F count as negative values.
    KroZDebug::Assert(0, "\xE3", 0, nullptr);
    KroZDebug::Assert(0, "high/explicit", 6, nullptr, 1, 0xFFFFFFE3ull);
    EXPECT_EQ(CountOf("\xE3"), 2);
}

TEST(KroZDebug, PathCaseIsIgnoredMessageCaseIsNot)
{
    KroZDebug::Assert(0, "Case/Path.CPP", 40, "Same");
    KroZDebug::Assert(0, "case/path.cpp", 40, "Same");
    EXPECT_EQ(CountOf("Case/Path.CPP"), 2);
    EXPECT_EQ(CountOf("case/path.cpp"), 0);
    KroZDebug::Assert(0, "case/msg.cpp", 41, "same");
    KroZDebug::Assert(0, "case/msg.cpp", 41, "SAME");
    int sum = 0;
    const std::string log = LogText("\n");
    EXPECT_NE(log.find("case/msg.cpp(41) : Cnt=1"), log.rfind("case/msg.cpp(41) : Cnt=1"));
    EXPECT_GE(KroZDebug::GetAssertCnt(&sum), 3);
}

TEST(KroZDebug, AssertLogTextInKeyOrder)
{
    if (KroZDebug::GetAssertCnt(nullptr) != 0)
        GTEST_SKIP() << "needs a process of its own, as ctest runs it";
    EXPECT_EQ(LogText("\r\n"), "");
    KroZStringEx2 out("stale");
    EXPECT_EQ(KroZDebug::GetAssertLog(&out, "\r\n"), 0);
    EXPECT_STREQ(static_cast<const char*>(out), "");

    KroZDebug::Assert(0, "z.cpp", 1, "hi", 1, 20);
    KroZDebug::Assert(0, "y.cpp", 2, "lo", 1, 10);
    KroZDebug::Assert(0, "z.cpp", 1, "hi", 1, 20);
    EXPECT_EQ(KroZDebug::GetAssertLog(&out, "\r\n"), 2);
    EXPECT_STREQ(static_cast<const char*>(out), "Source Pathname(LineNo) : [AssertCount] Assert Message\r\n"
                                                 "y.cpp(2) : Cnt=1 No=1 lo\r\n"
                                                 "z.cpp(1) : Cnt=2 No=0 hi\r\n");
    int sum = 0;
    EXPECT_EQ(KroZDebug::GetAssertCnt(&sum), 2);
    EXPECT_EQ(sum, 3);
}

TEST(KroZDebug, VerifyErrAssertsOnNegativeStatusOnly)
{
    KroZDebug::VerifyErr(0, "verify/ok.cpp", 3, 1);
    KroZDebug::VerifyErr(-5, "verify/err.cpp", 4, 1);
    const std::string log = LogText("\n");
    EXPECT_EQ(log.find("verify/ok.cpp"), std::string::npos);
    EXPECT_NE(log.find("verify/err.cpp(4) : Cnt=1 No="), std::string::npos);
    EXPECT_NE(log.find("Verify Error Failed.(ret=-5)"), std::string::npos);
}

TEST(KroZDebug, ConcurrentAssertionsAreAllCounted)
{
    const uint64_t before = KroZDebug::GetAssertFailureCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
                KroZDebug::Assert(0, "threads/assert.cpp", 100 + (i + t) % 7, "concurrent");
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), before + 2000);
    int total = 0;
    for (int line = 100; line < 107; ++line) {
        const std::string log = LogText("\n");
        const size_t at = log.find("threads/assert.cpp(" + std::to_string(line) + ")");
        ASSERT_NE(at, std::string::npos);
        total += std::atoi(log.c_str() + log.find("Cnt=", at) + 4);
    }
    EXPECT_EQ(total, 2000);
}

TEST_F(KroZDebugFileTest, NonQuietAssertWritesFileClosesAndReopens)
{
    KroZDebug::Assert(0, "file/assert.cpp", 7, "broken", 0, 0, "detail");
    KroZDebug::Trace("next\n");
    EXPECT_EQ(DebugFile(), kOpenLine + "file/assert.cpp(7) : Assert Failed.\nbroken\ndetail\n" + kCloseLine +
                               kOpenLine + "next\n" + kCloseLine);
}

TEST_F(KroZDebugFileTest, EmptyTraceOpensTheFileAndWritesNothingElse)
{
    KroZDebug::Trace("%s", "");
    EXPECT_EQ(DebugFile(), kOpenLine + kCloseLine);
}

TEST_F(KroZDebugFileTest, RepeatedTextsFold)
{
    for (int i = 0; i < 3; ++i)
        KroZDebug::Trace("fold A\n");
    KroZDebug::Trace("fold B\n");
    KroZDebug::Trace("fold B\n");
    KroZDebug::Trace("fold C\n");
    EXPECT_EQ(DebugFile(), kOpenLine + "fold A\n..(x3)\nfold B\n.(x2)\nfold C\n" + kCloseLine);
}

TEST_F(KroZDebugFileTest, LongTextsNeverFoldAndShrinkCanBeOff)
{
    const std::string longText(1100, 'L');
    KroZDebug::Trace("%s", longText.c_str());
    KroZDebug::Trace("%s", longText.c_str());
    KroZDebug::SetTraceShrink(0);
    KroZDebug::Trace("plain\n");
    KroZDebug::Trace("plain\n");
    KroZDebug::SetTraceShrink(1);
    EXPECT_EQ(DebugFile(), kOpenLine + longText + longText + "plain\nplain\n" + kCloseLine);
}

TEST_F(KroZDebugFileTest, WritesReachTheDiskAfterTenSeconds)
{
    KroZDebug::Trace("early\n");
    EXPECT_EQ(ReadFile(m_dir / "KroZDebugLog.txt"), "");
    g_now += 11;
    KroZDebug::Trace("late\n");
    EXPECT_EQ(ReadFile(m_dir / "KroZDebugLog.txt"), kOpenLine + "early\nlate\n");
}

TEST_F(KroZDebugFileTest, TracingGoesOnWhenTheFileCannotBeWritten)
{
    fs::create_directory(m_dir / "KroZDebugLog.txt");
    testing::internal::CaptureStdout();
    KroZDebug::Trace("still echoed %d\n", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "still echoed 1\n");
    fs::remove(m_dir / "KroZDebugLog.txt");
    KroZDebug::Trace("now written\n");
    EXPECT_EQ(DebugFile(), kOpenLine + "now written\n" + kCloseLine);
}

TEST_F(KroZDebugFileTest, LongLinesAreNotEchoedButFiled)
{
    const std::string line600(600, 'x');
    testing::internal::CaptureStdout();
    KroZDebug::Trace("short\n%s", line600.c_str());
    const std::string echoed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(echoed, "short\nトレース文字列が 500 文字以上なので、デバッガに TRACE をさせませんでした。"
                      "デバッグログファイルで確認してください。\n");
    testing::internal::CaptureStdout();
    KroZDebug::Trace("tiny\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tiny\n");
    EXPECT_EQ(DebugFile(), kOpenLine + "short\n" + line600 + "tiny\n" + kCloseLine);
}

TEST_F(KroZDebugFileTest, TraceHandlerTakesOverTheFile)
{
    g_traced.clear();
    KroZDebug::SetTraceFunc(CaptureTrace);
    testing::internal::CaptureStdout();
    KroZDebug::Trace("to handler %s\n", "ok");
    KroZDebug::TraceFlush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to handler ok\n");
    EXPECT_EQ(g_traced, (std::vector<std::string>{"to handler ok\n", "<flush>"}));
    KroZDebug::SetTraceFunc(nullptr);
    EXPECT_FALSE(fs::exists(m_dir / "KroZDebugLog.txt"));
}

TEST_F(KroZDebugFileTest, TracesAreConvertedFromTheEngineCodePageToUtf8)
{
    g_traced.clear();
    KroZDebug::SetTraceFunc(CaptureTrace);
    {
        const strings_test::PinnedDefaultCodePage pinned(KroZStringTypeDefine::CODEPAGE_SHIFT_JIS);
        KroZDebug::Trace("\x82\xa0\n");
        // Bytes the code page cannot read are traced as they are, not dropped.
        KroZDebug::Trace("\x82\n");
        KroZString::ms_DefaultCodePage = KroZStringTypeDefine::CODEPAGE_UTF8;
        KroZDebug::Trace("あ\n");
    }
    EXPECT_EQ(g_traced, (std::vector<std::string>{"あ\n", "\x82\n", "あ\n"}));
}

namespace {
int g_handlerCalls = 0;
std::string g_handlerText;
KroZDebug::_ASSERT_RETCODE IgnoreHandler(const char*, int, const char* message)
{
    ++g_handlerCalls;
    g_handlerText = message != nullptr ? message : "<null>";
    return KroZDebug::ASSERT_RET_IGNORE;
}
KroZDebug::_ASSERT_RETCODE ContinueHandler(const char*, int, const char*)
{
    ++g_handlerCalls;
    return KroZDebug::ASSERT_RET_CONTINUE;
}
}

TEST_F(KroZDebugFileTest, AssertHandlerAnswers)
{
    g_handlerCalls = 0;
    KroZDebug::SetAssertFunc(IgnoreHandler);
    for (int i = 0; i < 3; ++i)
        KroZDebug::Assert(0, "handler/ignore.cpp", 1, "msg", 0, 0, "extra");
    EXPECT_EQ(g_handlerCalls, 1);
    EXPECT_EQ(g_handlerText, "msg\nextra");
    EXPECT_EQ(CountOf("handler/ignore.cpp"), 3);

    g_handlerCalls = 0;
    KroZDebug::SetAssertFunc(ContinueHandler);
    KroZDebug::Assert(0, "handler/continue.cpp", 2, nullptr, 0);
    KroZDebug::Assert(0, "handler/continue.cpp", 2, nullptr, 0);
    KroZDebug::Assert(0, "handler/continue.cpp", 2, nullptr, 1);
    EXPECT_EQ(g_handlerCalls, 2);
    // The file stays open through answers other than a break: no close line in between. A
    // repeat still pending folding when the file closes keeps its dot only.
    std::string expected = kOpenLine;
    for (int i = 0; i < 3; ++i)
        expected += "handler/ignore.cpp(1) : Assert Failed.\nmsg\nextra\n";
    expected += "handler/continue.cpp(2) : Assert Failed.\n.";
    EXPECT_EQ(DebugFile(), expected + kCloseLine);
}

TEST_F(KroZDebugFileTest, NumbersAreFormattedInTheCLocale)
{
    locale_t comma = static_cast<locale_t>(nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
        comma = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
        if (comma != static_cast<locale_t>(nullptr))
            break;
    }
    if (comma == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "no comma-decimal locale is installed";
    g_traced.clear();
    KroZDebug::SetTraceFunc(CaptureTrace);
    const locale_t previous = uselocale(comma);
    KroZDebug::Trace("%.2f\n", 1.5);
    uselocale(previous);
    freelocale(comma);
    EXPECT_EQ(g_traced, (std::vector<std::string>{"1.50\n"}));
}

TEST(KroZDebug, TraceRingKeepsTheLatest4096)
{
    KroZStringEx2 out;
    EXPECT_EQ(KroZDebug::GetTraceLog(&out), 0);
    EXPECT_STREQ(static_cast<const char*>(out), "");
    for (int i = 0; i < 4100; ++i)
        KroZDebug::TraceR("%d\n", i);
    EXPECT_EQ(KroZDebug::GetTraceLog(&out), 4096);
    std::string expected;
    for (int i = 4; i < 4100; ++i)
        expected += std::to_string(i) + "\r\n";
    EXPECT_EQ(std::string(static_cast<const char*>(out)), expected);

    KroZDebug::TraceR("two\nlines");
    EXPECT_EQ(KroZDebug::GetTraceLog(&out), 4096);
    const std::string text = static_cast<const char*>(out);
    EXPECT_EQ(text.substr(text.size() - 10), "two\r\nlines");
    EXPECT_EQ(text.substr(0, 3), "5\r\n");
}

namespace {
int g_innerLogs = 0;
int g_innerDeleted = 0;
class InnerRecorder : public KroZDebugTimeRecoder {
public:
    ~InnerRecorder() override { ++g_innerDeleted; }
    void AddLog(const char*, unsigned char) override { ++g_innerLogs; }
};
class Instance : public KroZDebug {
public:
    KroZDebugTimeRecoder* CreateTimeRecorderInstance(const char*, unsigned char) const override
    {
        return new InnerRecorder;
    }
};
}

TEST(KroZDebug, TimeRecorderNeedsAnInstalledInstance)
{
    EXPECT_EQ(KroZDebug::CreateTimeRecorder("none", 0), nullptr);
    {
        KroZDebugTimeRecoder recorder("f() [step]", 0);
        recorder.AddLog("nothing happens", 0);
    }
    EXPECT_EQ(g_innerLogs, 0);

    KroZDebug::ms_stDebugInstance.Set(new Instance);
    {
        KroZDebugTimeRecoder recorder("f() [step]", 0);
        recorder.AddLog("timed", 0);
    }
    KroZDebug::ms_stDebugInstance.Set(nullptr);
    EXPECT_EQ(g_innerLogs, 1);
    EXPECT_EQ(g_innerDeleted, 1);

    KroZDebug base;
    EXPECT_FALSE(base.IsEnableLog());
    EXPECT_FALSE(base.IsEnableLogTccb());
    EXPECT_EQ(base.CreateTimeRecorderInstance("x", 0), nullptr);
}

TEST(KroZDebugDeathTest, FaultHooksEndTheProcessWithTheirFault)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizer catches the fault, reports it and exits.
    EXPECT_DEATH(KroZDebug::ErrorTest_WriteNullPointer(), "SEGV");
    EXPECT_DEATH(KroZDebug::ErrorTest_IntegerDivideByZero(), "FPE");
#else
    EXPECT_EXIT(KroZDebug::ErrorTest_WriteNullPointer(), testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EXIT(KroZDebug::ErrorTest_IntegerDivideByZero(), testing::KilledBySignal(SIGFPE), "");
#endif
}
