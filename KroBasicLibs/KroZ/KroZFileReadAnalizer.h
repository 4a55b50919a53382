#pragma once
// Learns how the engine's readers read their files, so that a file storage can read ahead what a
// reader will ask for next and prefetch the place it will jump to.
//
// A file is cut into fixed-size blocks. For each block the analyser keeps the range of bytes that
// reads touched and up to four successors (blocks read right after it) with counts. From that
// table it recommends, for a request, a read window around it and a prefetch elsewhere.
//
// An analyser takes no lock in its operations: a storage uses its own analyser alone, and a shared
// analyser from the database is reached only through its container's modify lock. The database of
// shared analysers, keyed by reader and camera, is guarded by one process-wide lock.

#include <cstdint>

#include "KroZBufferRealloc.h"
#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZStringEx2.h"

class KroZStorage;

class KroZFileReadAnalizer : public KroZObjContents, public KroZListElement {
public:
    // A successor: the block read right after, and how often. Block -2 marks an empty pair,
    // -1 the end of reading (the file was closed after this block).
    struct _NEXT {
        int32_t nBlock;
        int32_t nCount;
    };
    static constexpr int32_t kNextEmpty = -2;
    static constexpr int32_t kNextEnd = -1;
    static constexpr int32_t kNextNum = 4;

    // One record per block; offsets are relative to the block's first byte.
    struct _BLOCK {
        int32_t nFirst;  // lowest offset read; the block size while the block was never read
        int32_t nLast;   // highest offset read
        int32_t nMax;    // merged analysers: the widest (last - first + 1) one run brought in
        _NEXT next[kNextNum];
    };

    explicit KroZFileReadAnalizer(int32_t blockSize);
    ~KroZFileReadAnalizer() override;

    // 1 when already started. Grows the table over fileLength bytes; -10003 when it cannot.
    int16_t Start(long long fileLength);
    // Records a read: 1 when not started, -10001 for a negative offset or a read whose end does
    // not fit in the table's index range, -10003 when the table cannot grow, else 0.
    int16_t Log(long long offset, long long size);
    // Counts next as a successor of block: adds to its pair, takes the first empty pair, or
    // replaces the least counted (lowest index among equals). -10001 for a block outside the table.
    int16_t UpdateBlock4Next(int32_t block, int32_t next, int32_t count);
    // 1 when not started. With recordEnd, marks the end of reading after the last logged block.
    int16_t End(unsigned char recordEnd);
    // Grows table to lastIndex + 1 entries (never shrinks), new entries unread with this
    // analyser's block size. -10003 when memory is short.
    int16_t ReallocBuffer(KroZBufferRealloc<_BLOCK>* table, int32_t lastIndex) const;
    // Merges another run into this one. -1 for null, another block size or a table without
    // memory; -10003 when this table cannot grow.
    int16_t Append(KroZFileReadAnalizer const* other);

    // First and last byte of the recommended window around a position. A threshold that is not
    // a positive normal number (0, below, NaN, subnormal) would never end the walk: it is
    // refused, and the window is the position alone.
    long long CalcReadOptimizeStartPos(long long position, double threshold) const;
    long long CalcReadOptimizeEndPos(long long position, double threshold) const;
    // Recommended read and prefetch for a request; any pointer may be null, and without startPre
    // no prefetch is sought. The read always covers the request. -10001 (nothing written) for a
    // negative position or length, else 0.
    int16_t CalcReadOptimize(long long position, long long length, long long* startRec,
                             long long* bytesRec, long long* startPre, long long* bytesPre,
                             int32_t minBytes, int32_t maxBytes) const;

    // The block table as text: -1 for null, 1 when no block was read, 0 otherwise.
    int16_t DumpText(KroZStringEx2* text) const;
    int16_t Write(KroZStringEx2* text) const;

    // Finds or creates the database analyser of the name ("Default" for null) and attaches it to
    // the storage. An existing analyser keeps its block size. -1 for a null storage or when no
    // analyser could be had; the storage's own answers are not looked at.
    static int16_t AttachAnalizer4RAWFile(KroZStorage* storage, char const* name, int32_t blockSize);
    // "CameraName=%s\n" and the dump of every database analyser that read something, in name
    // order. The number written, or -1 for null.
    static int32_t WriteAnalizer4RAWFile(KroZStringEx2* text);

    // Self-tests over a synthetic 1,310,720-byte file with 65,536-byte blocks: each logs one
    // read pattern, printing every read and the resulting table to standard output. 0 when every
    // analyser call succeeded, else the first failing status. TestCode10 prints the recommendation
    // of an analyser without history.
    static int16_t TestCode01();  // sequential reads of pseudo-random sizes
    static int16_t TestCode02();  // strided reads
    static int16_t TestCode03();  // reads with gaps
    static int16_t TestCode04();  // interleaved forward jumps
    static int16_t TestCode05();  // backward reads
    static int16_t TestCode06();  // alternating reads of two regions
    static int16_t TestCode07();  // the merge of two runs
    static int16_t TestCode08();  // two interleaved halves
    static int16_t TestCode09();  // an empty run
    static int16_t TestCode10();

    int32_t GetBlockSize() const { return m_nBlockSize; }
    int32_t GetBlockNum() const { return m_Table.m_BufferSize; }
    // Null for an index outside the table.
    _BLOCK const* GetBlock(int32_t index) const;
    bool IsStarted() const { return m_bStarted; }
    int32_t GetLastBlock() const { return m_nLastBlock; }

private:
    static bool IsUsableThreshold(double threshold);
    bool IsRead(long long index) const;
    int32_t SumCounts(int32_t index) const;
    int32_t SumCountsTo(int32_t index, long long next) const;
    int16_t Grow(int32_t lastIndex) { return ReallocBuffer(&m_Table, lastIndex); }
    void Recommend(long long position, long long length, long long* pStart, long long* pEnd) const;
    int32_t FindJumpTarget(long long start, long long end) const;

    int32_t m_nBlockSize;
    KroZBufferRealloc<_BLOCK> m_Table;
    int32_t m_nLastBlock;
    bool m_bStarted;
};

// The process-wide database of shared analysers, one per reader and camera name.
class KroZFileReadAnalizerDataBase {
public:
    class Element : public KroZListElement {
    public:
        explicit Element(char const* name);
        Element(Element const& other);

        // The sort key of the database list: the name, ordered as strcmp orders it.
        struct Key {
            KroZStringEx2 const* pName;
            bool operator<(Key const& other) const;
        };
        Key GetSortKey() const { return Key{&m_Name}; }

        KroZStringEx2 const& GetName() const { return m_Name; }
        KroZObjContainer<KroZFileReadAnalizer>& GetAnalizer() { return m_Analizer; }

    private:
        KroZStringEx2 m_Name;
        KroZObjContainer<KroZFileReadAnalizer> m_Analizer;
    };
};
