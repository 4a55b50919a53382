#include "KroYStorageFile.h"

#include <algorithm>
#include <cstring>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "AsyncFileRead.h"
#include "KroZFileReadAnalizer.h"
#include "KroZStatus.h"
#include "PathSpecTestSupport.h"

namespace {

using Range = std::pair<int64_t, int64_t>;  // offset, bytes

// Records every fork read the I/O threads perform, then performs it.
class ForkReadRecorder {
public:
    ForkReadRecorder() : m_previous(SetAsyncForkReader(&Record)) {}
    ~ForkReadRecorder() { SetAsyncForkReader(m_previous); }
    ForkReadRecorder(ForkReadRecorder const&) = delete;
    ForkReadRecorder& operator=(ForkReadRecorder const&) = delete;

    static std::vector<Range> Take()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        std::vector<Range> taken;
        taken.swap(s_reads);
        return taken;
    }

private:
    static OSErr Record(FSIORefNum fork, uint64_t offset, size_t count, void* buffer, size_t* actual)
    {
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_reads.emplace_back(int64_t(offset), int64_t(count));
        }
        return FSReadFork(fork, offset, count, buffer, actual);
    }

    static inline std::mutex s_mutex;
    static inline std::vector<Range> s_reads;
    AsyncForkReader m_previous;
};

class KroYStorageFileTest : public PathSpecFileSystem {
protected:
    std::string MakeFile(std::string const& name, size_t bytes, uint32_t seed = 7)
    {
        std::mt19937 random(seed);
        std::string contents(bytes, '\0');
        for (char& c : contents)
            c = char(random());
        m_Tree.WriteFile(name, contents);
        return m_Tree.Path(name);
    }

    static KroYPathSpecA PathOf(std::string const& path)
    {
        KroYPathSpecA spec;
        EXPECT_EQ(0, spec.Set(path.c_str()));
        return spec;
    }

    // A read-mode storage with the given spans; read-ahead on.
    static std::unique_ptr<KroYStorageFile> OpenRead(std::string const& path, int32_t back, int32_t forward,
                                                     int32_t preRead)
    {
        auto storage = std::make_unique<KroYStorageFile>(PathOf(path));
        storage->SetFileReadPattern(back, forward, preRead);
        storage->SetPreRead(true);
        EXPECT_EQ(0, storage->Open(KroZFile::EOpenPerm_Read));
        return storage;
    }

    static int16_t ReadAt(KroYStorageFile& storage, int64_t offset, int32_t count, std::vector<uint8_t>* pBytes = nullptr)
    {
        EXPECT_EQ(0, storage.SetMarker64(offset, KroZStorage::EStorageFrom_Begin));
        std::vector<uint8_t> bytes(size_t(std::max(count, 0)));
        const int16_t status = storage.Read(bytes.data(), count);
        bytes.resize(size_t(count));
        if (pBytes)
            *pBytes = std::move(bytes);
        return status;
    }
};

// Every byte the storage delivers equals what pread reads, whatever the spans, the order of
// requests and the end of the file.
TEST_F(KroYStorageFileTest, RandomReadsAndSeeksMatchPread)
{
    std::mt19937 random(20261217);
    const size_t sizes[] = {0, 1, 4095, 65536, 65537, 300001, 3u << 20};
    const int32_t spans[] = {0, 1, 4096, 65536, 1 << 20};
    auto shared = std::make_unique<std::atomic<bool>>(true);
    for (int round = 0; round < 28; ++round) {
        // The edge sizes first, then random ones.
        const size_t fileBytes = size_t(round) < std::size(sizes) ? sizes[round] : size_t(random() % (4u << 20));
        const std::string path = MakeFile("p" + std::to_string(round), fileBytes, uint32_t(round));
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        KroYStorageFile storage(PathOf(path));
        storage.SetFileReadPattern(spans[random() % 5], spans[random() % 5], spans[random() % 5]);
        if (random() % 2)
            storage.SetPreReadSwitch(shared.get());
        if (round % 3 == 0)
            KroZFileReadAnalizer::AttachAnalizer4RAWFile(&storage, "StorageFileProperty", 65536);
        ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
        const int64_t length = int64_t(fileBytes);
        int64_t position = 0;
        for (int step = 0; step < 300; ++step) {
            const uint32_t kind = random() % 10;
            if (kind < 3) {
                // Seek: sometimes outside the file, which must be refused and change nothing.
                const int64_t offset = int64_t(random() % (fileBytes + 20)) - 10;
                const auto from = KroZStorage::EStorageFrom(1 + random() % 3);
                const int64_t base = from == KroZStorage::EStorageFrom_End ? length
                                     : from == KroZStorage::EStorageFrom_Current ? position : 0;
                const int64_t target = base + (from == KroZStorage::EStorageFrom_Begin ? offset : offset - base / 2);
                const int16_t status = storage.SetMarker64(target - base, from);
                if (target < 0 || target > length) {
                    EXPECT_EQ(KROZ_ERR_STORAGE_POSITION, status);
                } else {
                    EXPECT_EQ(0, status);
                    position = target;
                }
                ASSERT_EQ(position, storage.GetMarker64());
                continue;
            }
            // Reads: mostly small and near, sometimes long.
            const int32_t count = kind < 8 ? int32_t(random() % 200) : int32_t(random() % 400000);
            std::vector<uint8_t> got(size_t(count) + 1, 0xEE);
            int32_t n = count;
            const int16_t status = storage.Read(got.data(), n);
            const int64_t expected = std::min<int64_t>(count, length - position);
            ASSERT_EQ(expected, n) << "round " << round << " step " << step;
            EXPECT_EQ(count > expected ? int16_t(KROZ_ERR_STORAGE_END) : int16_t(KROZ_OK), status);
            std::vector<uint8_t> want(static_cast<size_t>(expected));
            if (expected > 0) {
                ASSERT_EQ(expected, pread(fd, want.data(), want.size(), position));
            }
            ASSERT_TRUE(std::equal(want.begin(), want.end(), got.begin())) << "round " << round << " step " << step;
            EXPECT_EQ(0xEE, got[size_t(n)]) << "nothing is written past the delivered bytes";
            position += n;
            ASSERT_EQ(position, storage.GetMarker64());
        }
        EXPECT_EQ(0, storage.Close());
        close(fd);
    }
}

TEST_F(KroYStorageFileTest, SetMarkerBounds)
{
    auto storage = OpenRead(MakeFile("m", 1000), 0, 0, 0);
    struct Case {
        int64_t start;
        int32_t offset;
        KroZStorage::EStorageFrom from;
        int16_t status;
        int64_t position;
    } const cases[] = {
        {0, 1000, KroZStorage::EStorageFrom_Begin, 0, 1000},
        {0, 1001, KroZStorage::EStorageFrom_Begin, KROZ_ERR_STORAGE_POSITION, 0},
        {0, -1, KroZStorage::EStorageFrom_Begin, KROZ_ERR_STORAGE_POSITION, 0},
        {5, -1, KroZStorage::EStorageFrom_End, 0, 999},
        {5, 1, KroZStorage::EStorageFrom_End, KROZ_ERR_STORAGE_POSITION, 5},
        {5, -1000, KroZStorage::EStorageFrom_End, 0, 0},
        {0, -1, KroZStorage::EStorageFrom_Current, KROZ_ERR_STORAGE_POSITION, 0},
        {500, 500, KroZStorage::EStorageFrom_Current, 0, 1000},
        {500, -500, KroZStorage::EStorageFrom_Current, 0, 0},
        {500, 7, KroZStorage::EStorageFrom(9), 0, 7},  // an unknown origin counts from the start
    };
    for (Case const& c : cases) {
        ASSERT_EQ(0, storage->SetMarker64(c.start, KroZStorage::EStorageFrom_Begin));
        EXPECT_EQ(c.status, storage->SetMarker(c.offset, c.from)) << c.offset << " from " << c.from;
        EXPECT_EQ(c.position, storage->GetMarker64());
    }
    // The file-interface origins are numbered from 0.
    EXPECT_EQ(0, storage->SetPosition(-10, KroZFile::ESeekFrom_End));
    uint32_t position = 0;
    EXPECT_EQ(0, storage->GetPosition(&position));
    EXPECT_EQ(990u, position);
    EXPECT_EQ(KROZ_ERR_FAILED, storage->SetPosition(0, KroZFile::ESeekFrom(3)));
}

TEST_F(KroYStorageFileTest, EdgesOfReading)
{
    auto empty = OpenRead(MakeFile("empty", 0), 0, 0, 0);
    uint8_t byte = 0;
    int32_t n = 1;
    EXPECT_EQ(KROZ_ERR_STORAGE_END, empty->Read(&byte, n));
    EXPECT_EQ(0, n);

    auto storage = OpenRead(MakeFile("e", 100), 0, 0, 0);
    uint8_t buffer[200];
    n = 0;
    EXPECT_EQ(0, storage->Read(buffer, n));
    n = -5;
    EXPECT_EQ(KROZ_ERR_FAILED, storage->Read(buffer, n));
    EXPECT_EQ(0, n);
    EXPECT_EQ(0, storage->SetMarker(90, KroZStorage::EStorageFrom_Begin));
    n = 20;
    EXPECT_EQ(KROZ_ERR_STORAGE_END, storage->Read(buffer, n));
    EXPECT_EQ(10, n);
    EXPECT_EQ(100, storage->GetMarker());
    n = 1;
    EXPECT_EQ(KROZ_ERR_STORAGE_END, storage->Read(buffer, n));
    EXPECT_EQ(0, n);

    EXPECT_EQ(100, storage->GetLength());
    uint64_t length = 0;
    EXPECT_EQ(0, storage->GetLengthINT64U(&length));
    EXPECT_EQ(100u, length);
    EXPECT_EQ(KROZ_ERR_STORAGE_LENGTH, storage->SetLength(50));
    EXPECT_EQ(KroZStorage::kTypeYFile, storage->GetType());
    EXPECT_EQ(KROZ_ERR_FAILED, storage->Open(KroZFile::EOpenPerm_Read)) << "open twice";
    EXPECT_EQ(KROZ_ERR_FILE_ALREADY_OPEN, storage->Open(KroZFile::EOpenPerm_ReadWrite));
    EXPECT_EQ(KroZFile::EOpenPerm_Read, storage->GetOpenPermission());

    EXPECT_EQ(0, storage->Close());
    EXPECT_FALSE(storage->IsOpen());
    ForkReadRecorder recorder;
    n = 10;
    EXPECT_EQ(KROZ_ERR_STORAGE_END, storage->Read(buffer, n));
    EXPECT_EQ(0, n);
    EXPECT_TRUE(ForkReadRecorder::Take().empty()) << "no fork read while closed";

    KroYStorageFile never(PathOf(m_Tree.Path("e")));
    EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, never.Close());
    KroYStorageFile missing(PathOf(m_Tree.Path("missing")));
    EXPECT_EQ(KROZ_ERR_FAILED, missing.Open(KroZFile::EOpenPerm_Read));
}

// Which fork read a miss issues, given what the slots hold: with all spans 0 it reads the bytes
// asked for that no slot holds, as one range.
TEST_F(KroYStorageFileTest, RangeExclusion)
{
    const std::string path = MakeFile("x", 100000);
    struct Case {
        char const* name;
        std::vector<Range> before;  // requests that fill the slots
        Range request;
        std::vector<Range> issued;  // fork reads the request starts
    } const cases[] = {
        {"nothing held", {}, {100, 50}, {{100, 50}}},
        {"start held", {{100, 100}}, {150, 100}, {{200, 50}}},
        {"end held", {{300, 100}}, {250, 100}, {{250, 50}}},
        {"middle held is read again", {{300, 10}}, {250, 100}, {{250, 100}}},
        {"wholly held", {{300, 100}}, {320, 10}, {}},
        {"both ends held", {{200, 50}, {300, 50}}, {220, 110}, {{250, 50}}},
        {"held by the head slot", {{1000, 10}, {2000, 10}, {3000, 10}}, {1002, 5}, {}},
        {"parked in the pre-read slot", {{70000, 10}, {80000, 10}, {90000, 10}}, {70002, 5}, {}},
        {"runs past a held slot", {{1000, 10}, {2000, 10}, {3000, 10}}, {1005, 10}, {{1010, 5}}},
    };
    for (Case const& c : cases) {
        auto storage = OpenRead(path, 0, 0, 0);
        ForkReadRecorder recorder;
        for (Range const& r : c.before)
            ReadAt(*storage, r.first, int32_t(r.second));
        ForkReadRecorder::Take();
        std::vector<uint8_t> bytes;
        EXPECT_EQ(0, ReadAt(*storage, c.request.first, int32_t(c.request.second), &bytes)) << c.name;
        EXPECT_EQ(c.issued, ForkReadRecorder::Take()) << c.name;
        EXPECT_EQ(size_t(c.request.second), bytes.size()) << c.name;
    }
}

// A fork read that fails part-way: none of its bytes reach the caller, and the next request
// reads them again.
TEST_F(KroYStorageFileTest, FailedForkReadDeliversNothing)
{
    struct FailingReader {
        static OSErr Read(FSIORefNum fork, uint64_t offset, size_t count, void* buffer, size_t* actual)
        {
            FSReadFork(fork, offset, count / 2, buffer, actual);
            return kFMIOErr;
        }
    };
    auto storage = OpenRead(MakeFile("fail", 10000), 0, 0, 0);
    std::vector<uint8_t> bytes;
    {
        const AsyncForkReader previous = SetAsyncForkReader(&FailingReader::Read);
        EXPECT_EQ(KROZ_ERR_STORAGE_READ_BEYOND, ReadAt(*storage, 100, 1000, &bytes));
        SetAsyncForkReader(previous);
    }
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(100, storage->GetMarker()) << "a failed read leaves the position";
    ASSERT_EQ(0, ReadAt(*storage, 100, 1000, &bytes));
    EXPECT_EQ(0, std::memcmp(bytes.data(), m_Tree.ReadFile("fail").data() + 100, 1000));
}

TEST_F(KroYStorageFileTest, HeadSlotKeepsTheFirstBytes)
{
    auto storage = OpenRead(MakeFile("h", 1 << 20), 0, 4096, 0);
    ForkReadRecorder recorder;
    ReadAt(*storage, 0, 16);
    ReadAt(*storage, 500000, 16);
    ReadAt(*storage, 700000, 16);
    ReadAt(*storage, 900000, 16);
    ForkReadRecorder::Take();
    std::vector<uint8_t> bytes;
    EXPECT_EQ(0, ReadAt(*storage, 8, 8, &bytes));
    EXPECT_TRUE(ForkReadRecorder::Take().empty()) << "the header read is still held";
    // A read that started beyond 64 KiB is not kept once it has retired twice.
    ReadAt(*storage, 100000, 16);
    ReadAt(*storage, 300000, 16);
    ReadAt(*storage, 400000, 16);
    ReadAt(*storage, 600000, 16);
    ForkReadRecorder::Take();
    ReadAt(*storage, 100000, 16);
    EXPECT_EQ(1u, ForkReadRecorder::Take().size());
}

TEST_F(KroYStorageFileTest, SequentialReadingIsServedByTheReadAhead)
{
    auto storage = OpenRead(MakeFile("s", 8 << 20), 0, 1 << 20, 1 << 20);
    std::vector<uint8_t> buffer(4096);
    for (int i = 0; i < 2048; ++i) {
        int32_t n = 4096;
        ASSERT_EQ(0, storage->Read(buffer.data(), n));
    }
    int32_t hits = 0;
    int32_t requests = 0;
    int64_t forkReads = 0;
    storage->GetReadCounts(&hits, &requests, &forkReads);
    EXPECT_EQ(7, hits);
    EXPECT_EQ(hits, requests);
    EXPECT_EQ(8, forkReads) << "one read per MiB, none repeated";
}

TEST_F(KroYStorageFileTest, ReadAheadSwitchesItselfOff)
{
    auto storage = OpenRead(MakeFile("r", 4 << 20), 0, 0, 65536);
    std::mt19937 random(5);
    for (int i = 0; i < 6; ++i)
        ReadAt(*storage, int64_t(random() % (4 << 20) / 2) * 2, 8);
    int32_t hits = -1;
    int32_t requests = -1;
    storage->GetReadCounts(&hits, &requests, nullptr);
    int32_t preRead = -1;
    storage->GetFileReadPattern(nullptr, nullptr, &preRead);
    EXPECT_EQ(0, hits);
    EXPECT_EQ(0xFFFF, requests);
    EXPECT_EQ(0, preRead);
    // Reading still works, and a span set again is dropped at the next check.
    storage->SetFileReadPattern(0, 0, 65536);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(0, ReadAt(*storage, 12345, 100, &bytes));
    storage->GetFileReadPattern(nullptr, nullptr, &preRead);
    EXPECT_EQ(0, preRead);
    int64_t low = 0;
    int64_t high = 0;
    EXPECT_EQ(0, storage->GetAnalizeReadLocation(&low, &high, nullptr, nullptr));
    EXPECT_LE(low, 12345);
    EXPECT_GE(high, 12444);
}

// Close empties all four slots: after the file is rewritten and opened again, every range a slot
// held before is read anew from the fork and delivers the new bytes.
TEST_F(KroYStorageFileTest, ReopenedStorageNeverDeliversOldBytes)
{
    const std::string path = MakeFile("o", 300000, 1);
    auto storage = OpenRead(path, 0, 4096, 4096);
    // Head [0, 4112), previous [100000, 104112), current [200000, 204112) and the read-ahead
    // [204112, 208208) behind it.
    for (int64_t offset : {0, 100000, 200000})
        ReadAt(*storage, offset, 16);
    ASSERT_EQ(0, storage->Close());
    MakeFile("o", 300000, 2);
    ASSERT_EQ(0, storage->Open(KroZFile::EOpenPerm_Read));
    storage->SetFileReadPattern(0, 0, 0);
    ForkReadRecorder recorder;
    // In an order that meets each old range while a miss would still keep it in some slot.
    for (int64_t offset : {204200, 100000, 200000, 0}) {
        SCOPED_TRACE(offset);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(0, ReadAt(*storage, offset, 100, &bytes));
        EXPECT_EQ((std::vector<Range>{{offset, 100}}), ForkReadRecorder::Take()) << "no slot outlived the close";
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(),
                               reinterpret_cast<uint8_t const*>(m_Tree.ReadFile("o").data()) + offset));
    }
}

TEST_F(KroYStorageFileTest, CacheKeyFollowsTheFileIdentity)
{
    const std::string path = MakeFile("k", 1000);
    auto key = [&](std::string const& p) {
        KroYStorageFile storage(PathOf(p));
        EXPECT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
        KroZCacheManKey k;
        EXPECT_EQ(0, storage.GetCacheManKey(&k));
        return k.GetValue();
    };
    const uint64_t first = key(path);
    EXPECT_EQ(first, key(path));
    EXPECT_NE(first, key(MakeFile("k2", 1000))) << "another file";

    struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
    const uint64_t touched = key(path);
    EXPECT_NE(first, touched);
    times[1].tv_nsec = 123456790;  // one nanosecond later
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
    EXPECT_NE(touched, key(path));
    times[1].tv_nsec = 123456789;
    ASSERT_EQ(0, truncate(path.c_str(), 1001));
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
    EXPECT_NE(touched, key(path)) << "same time, other size";
}

// Read mode keys the file as it is when opened, not as it was when the storage was made.
TEST_F(KroYStorageFileTest, CacheKeyIsTakenAtOpen)
{
    const std::string path = MakeFile("kk", 100);
    KroYStorageFile early(PathOf(path));
    KroZCacheManKey before;
    ASSERT_EQ(0, early.GetCacheManKey(&before));
    EXPECT_EQ(KROZ_ERR_FAILED, early.GetCacheManKey(nullptr));

    struct timespec const times[2] = {{0, UTIME_OMIT}, {1600000000, 5}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
    ASSERT_EQ(0, early.Open(KroZFile::EOpenPerm_Read));
    KroZCacheManKey opened;
    ASSERT_EQ(0, early.GetCacheManKey(&opened));
    EXPECT_NE(before, opened);
    KroYStorageFile late(PathOf(path));
    ASSERT_EQ(0, late.Open(KroZFile::EOpenPerm_Read));
    KroZCacheManKey fresh;
    ASSERT_EQ(0, late.GetCacheManKey(&fresh));
    EXPECT_EQ(fresh, opened);
    EXPECT_EQ(KROZ_ERR_FAILED, late.GetCacheManKey(nullptr));
}

TEST_F(KroYStorageFileTest, DefaultSpans)
{
    using Pattern = KroYStorageFile::_ACCESS_PATTERN;
    struct Case {
        int64_t largeSpan;
        int32_t pattern;
        int32_t back;
        int32_t forward;
        int32_t preRead;
    } const cases[] = {
        {0, 0, 0, 128 << 10, 128 << 10},       {0, 1, 32 << 10, 32 << 10, 64 << 10},
        {0, 2, 0, 64 << 10, 64 << 10},         {0, 3, 32 << 10, 32 << 10, 32 << 10},
        {1, 0, 0, 1 << 20, 1 << 20},           {1, 1, 512 << 10, 512 << 10, 512 << 10},
        {1, 2, 0, 1 << 20, 1 << 20},           {5, 3, 64 << 10, 64 << 10, 1 << 20},
    };
    const std::string path = MakeFile("d", 10);
    for (Case const& c : cases) {
        KroYStorageFile storage(PathOf(path));
        EXPECT_EQ(0, storage.SetFileAccessPattern(Pattern(c.pattern)));
        storage.SetLargeSpan(c.largeSpan);
        storage.CalcDefaultReaderSpanBytes();
        int32_t spans[3] = {-1, -1, -1};
        storage.GetFileReadPattern(&spans[0], &spans[1], &spans[2]);
        EXPECT_EQ(c.back, spans[0]) << c.largeSpan << "/" << c.pattern;
        EXPECT_EQ(c.forward, spans[1]) << c.largeSpan << "/" << c.pattern;
        EXPECT_EQ(c.preRead, spans[2]) << c.largeSpan << "/" << c.pattern;
    }
    // Spans set explicitly are kept, also when read mode opens.
    KroYStorageFile storage(PathOf(path));
    storage.SetFileReadPattern(1, 2, 3);
    storage.SetLargeSpan(1);
    storage.CalcDefaultReaderSpanBytes();
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    int32_t spans[3] = {};
    storage.GetFileReadPattern(&spans[0], &spans[1], &spans[2]);
    EXPECT_EQ(1, spans[0]);
    EXPECT_EQ(2, spans[1]);
    EXPECT_EQ(3, spans[2]);
}

// The process-wide count of read-mode storages, the read location, and the operations that
// read mode does not offer.
TEST_F(KroYStorageFileTest, ReadModeBookkeeping)
{
    const std::string path = MakeFile("b", 5000);
    const std::string original = m_Tree.ReadFile("b");
    const long long before = KroYStorageFile::m_sFileOpenCount.GetValue();
    {
        KroYStorageFile storage(PathOf(path));
        EXPECT_TRUE(storage.IsExist());
        ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
        EXPECT_EQ(before + 1, KroYStorageFile::m_sFileOpenCount.GetValue());
        EXPECT_EQ(KROZ_ERR_FAILED, storage.Open(KroZFile::EOpenPerm_Read));
        EXPECT_EQ(before + 1, KroYStorageFile::m_sFileOpenCount.GetValue()) << "a refused open counts nothing";

        int64_t location[4] = {0, 0, 0, 0};
        EXPECT_EQ(0, storage.GetAnalizeReadLocation(&location[0], &location[1], &location[2], &location[3]));
        EXPECT_EQ((std::vector<int64_t>{-1, -1, -1, -1}), std::vector<int64_t>(location, location + 4));
        ReadAt(storage, 300, 100);
        ReadAt(storage, 100, 50);
        ReadAt(storage, 4990, 20);
        EXPECT_EQ(0, storage.GetAnalizeReadLocation(&location[0], &location[1], &location[2], &location[3]));
        EXPECT_EQ((std::vector<int64_t>{100, 4999, -1, -1}), std::vector<int64_t>(location, location + 4));
        EXPECT_EQ(0, storage.ResetAnalizeReadLocation());
        EXPECT_EQ(0, storage.GetAnalizeReadLocation(&location[0], nullptr, nullptr, nullptr));
        EXPECT_EQ(-1, location[0]);

        int32_t n = 3;
        EXPECT_NE(0, storage.Write("abc", n)) << "read mode does not write";
        EXPECT_EQ(KROZ_ERR_FAILED, storage.Rename(nullptr));
        EXPECT_EQ(KROZ_ERR_FAILED, storage.Refresh());
        EXPECT_EQ(0, storage.Close());
        EXPECT_EQ(before, KroYStorageFile::m_sFileOpenCount.GetValue());
        EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, storage.Close()) << "closing twice";
        EXPECT_EQ(before, KroYStorageFile::m_sFileOpenCount.GetValue());
        ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
        EXPECT_EQ(before + 1, KroYStorageFile::m_sFileOpenCount.GetValue());
    }
    EXPECT_EQ(before, KroYStorageFile::m_sFileOpenCount.GetValue()) << "destruction closes";
    EXPECT_EQ(original, m_Tree.ReadFile("b")) << "untouched";
    KroYStorageFile missing(PathOf(m_Tree.Path("none")));
    EXPECT_FALSE(missing.IsExist());
}

// Positions and lengths beyond 4 GiB: a sparse file read near its end.
TEST_F(KroYStorageFileTest, ReadsFilesBeyondFourGiB)
{
    const std::string path = m_Tree.Path("big");
    const int fd = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const int64_t length = (int64_t(5) << 30) + 123;
    if (ftruncate(fd, length) != 0) {
        close(fd);
        GTEST_SKIP() << "no sparse files here";
    }
    const char tail[] = "the end of a large file";
    ASSERT_EQ(ssize_t(sizeof tail), pwrite(fd, tail, sizeof tail, length - int64_t(sizeof tail)));
    close(fd);

    auto storage = OpenRead(path, 0, 65536, 65536);
    EXPECT_EQ(-2, storage->GetLength());
    uint64_t length64 = 0;
    EXPECT_EQ(0, storage->GetLengthINT64U(&length64));
    EXPECT_EQ(uint64_t(length), length64);
    EXPECT_EQ(0, storage->SetMarker64(-int64_t(sizeof tail), KroZStorage::EStorageFrom_End));
    char got[64] = {};
    int32_t n = sizeof got;
    EXPECT_EQ(KROZ_ERR_STORAGE_END, storage->Read(got, n));
    EXPECT_EQ(int32_t(sizeof tail), n);
    EXPECT_STREQ(tail, got);
    EXPECT_EQ(length, storage->GetMarker64());
}

TEST_F(KroYStorageFileTest, FileModeIsThePlainFileStorage)
{
    KroYStorageFile storage(PathOf(m_Tree.Path("w")));
    ASSERT_EQ(0, storage.CreateOpen(KroZFile::EOpenPerm_ReadWrite));
    EXPECT_EQ(KroZFile::EOpenPerm_ReadWrite, storage.GetOpenPermission());
    int32_t n = 5;
    EXPECT_EQ(0, storage.Write("hello", n));
    EXPECT_EQ(5, storage.GetLength());
    EXPECT_EQ(0, storage.SetMarker(0, KroZStorage::EStorageFrom_Begin));
    char back[5] = {};
    n = 5;
    EXPECT_EQ(0, storage.Read(back, n));
    EXPECT_EQ(0, std::string(back, 5).compare("hello"));
    EXPECT_EQ(KROZ_ERR_FAILED, storage.Delete());
    EXPECT_EQ(KROZ_ERR_FAILED, storage.Open(KroZFile::EOpenPerm_Read)) << "already open for writing";
    EXPECT_EQ(0, storage.Close());
    EXPECT_EQ("hello", m_Tree.ReadFile("w"));
}

// The own analyser's record reaches the shared analyser at close, and its advice shapes the
// read-ahead of the next opening: a learnt jump is read ahead before the reader makes it.
TEST_F(KroYStorageFileTest, SharedAnalyserLearnsTheJump)
{
    const std::string path = MakeFile("a", 1 << 20);
    for (int pass = 0; pass < 2; ++pass) {
        KroYStorageFile storage(PathOf(path));
        storage.SetFileReadPattern(0, 0, 65536);
        storage.SetPreRead(true);
        ASSERT_EQ(0, KroZFileReadAnalizer::AttachAnalizer4RAWFile(&storage, "StorageFileJump", 65536));
        ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
        ASSERT_EQ(0, storage.SetFileReadAnalize(1));
        ForkReadRecorder recorder;
        std::vector<uint8_t> bytes;
        ASSERT_EQ(0, ReadAt(storage, 0, 4096, &bytes));
        ASSERT_EQ(0, ReadAt(storage, 655360, 8192, &bytes));
        int32_t hits = 0;
        storage.GetReadCounts(&hits, nullptr, nullptr);
        // Closing waits for reads still in flight, so every read of this pass is recorded.
        ASSERT_EQ(0, storage.Close());
        std::vector<Range> reads = ForkReadRecorder::Take();
        // The request and the read-ahead run on two I/O threads: either may start first.
        std::sort(reads.begin(), reads.end());
        if (pass == 1) {
            EXPECT_EQ(1, hits);
            EXPECT_EQ((std::vector<Range>{{0, 4096}, {655360, 8192}}), reads);
        }
    }
}

// Storages on several threads, each read-ahead in flight while another storage shares the
// analyser and the switch.
TEST_F(KroYStorageFileTest, StoragesOnSeveralThreads)
{
    const std::string path = MakeFile("t", 1 << 20);
    const std::string contents = m_Tree.ReadFile("t");
    std::atomic<bool> preRead{true};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random{uint32_t(t)};
            for (int round = 0; round < 3; ++round) {
                KroYStorageFile storage(PathOf(path));
                storage.SetFileReadPattern(0, 32768, 65536);
                storage.SetPreReadSwitch(&preRead);
                KroZFileReadAnalizer::AttachAnalizer4RAWFile(&storage, "StorageFileThreads", 65536);
                if (storage.Open(KroZFile::EOpenPerm_Read) != 0) {
                    ++failures;
                    return;
                }
                std::vector<uint8_t> buffer(3000);
                for (int i = 0; i < 200; ++i) {
                    const int64_t offset = int64_t(random() % contents.size());
                    storage.SetMarker64(offset, KroZStorage::EStorageFrom_Begin);
                    int32_t n = 3000;
                    storage.Read(buffer.data(), n);
                    if (n < 0 || std::memcmp(buffer.data(), contents.data() + offset, size_t(n)) != 0)
                        ++failures;
                }
                storage.Close();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, failures.load());
}

}  // namespace
