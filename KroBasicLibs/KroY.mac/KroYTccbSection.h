#pragma once
// The platform's section: owns the paging file object its virtual memory borrows, makes
// platform images, and writes and reads back blocks within a time budget in milliseconds.

#include <cstdint>

#include "KroYTccbTimedBlocks.h"
#include "KroZTccbSection.h"

class KroZMemVirtualFileIO;

class KroYTccbSection : public KroZTccbSection {
public:
    explicit KroYTccbSection(KroZMemVirtual* pMemVirtual);
    // Deletes the bound paging file object.
    ~KroYTccbSection() override;

    KroZTccb* NewTccb(int nTag, const char* pName) override;
    // The section owns the object from now on.
    void BindFileIO(KroZMemVirtualFileIO* pFileIO);
    KroZMemVirtualFileIO* GetFileIO() const { return m_pFileIO; }

    using KroZTccbSection::FlushDirtyBlock;
    using KroZTccbSection::SwapInBlock;
    int FlushDirtyBlock(int nBlockCount, int nMilliseconds);
    // Reads back one block at a time; always one attempt, even with a budget of 0.
    int SwapInBlock(int nBlockCount, int nMilliseconds);

    // The host sets the cap before each timed write.
    KroYTccbTimedBlocks& Timing() { return m_Timing; }
    const KroYTccbTimedBlocks& Timing() const { return m_Timing; }

private:
    KroZMemVirtualFileIO* m_pFileIO = nullptr;  // owned
    KroYTccbTimedBlocks m_Timing;
};
