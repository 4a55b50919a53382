#pragma once
// What the handle and pointer blocks share: holding a block, owning it or not, and disposing of
// an owned one on every way out of the scope. The derived block says how its kind is copied and
// disposed of (static CopyBlock and DisposeBlock).

template <typename Derived, typename Block>
class StOwnedBlock {
public:
    StOwnedBlock(Block block, bool owns) : m_Block(block), m_IsOwner(owns && block != nullptr) {}
    // A copy of the other's block, owned.
    StOwnedBlock(const StOwnedBlock& other) { Hold(Derived::CopyBlock(other.m_Block)); }
    StOwnedBlock& operator=(const StOwnedBlock& other)
    {
        if (this != &other)
            CopyAndAdopt(other.m_Block);
        return *this;
    }
    ~StOwnedBlock() { Dispose(); }

    // Holds and owns a copy of the block; null empties the holder.
    void CopyAndAdopt(Block block)
    {
        // Copied before the held block goes, as it may be the one to copy.
        Block copy = Derived::CopyBlock(block);
        Dispose();
        Hold(copy);
    }
    // Disposes of an owned block other than this one, then holds (and owns, unless null) it.
    void Adopt(Block block)
    {
        if (block != m_Block) {
            Dispose();
            m_Block = block;
        }
        m_IsOwner = m_Block != nullptr;
    }
    // Gives up ownership; the block stays held.
    Block Release() const
    {
        m_IsOwner = false;
        return m_Block;
    }
    Block GetCopy() const { return m_Block; }
    void Dispose()
    {
        if (m_IsOwner && m_Block)
            Derived::DisposeBlock(m_Block);
        m_Block = nullptr;
        m_IsOwner = false;
    }

protected:
    // An allocation's result: owned when it succeeded.
    void Hold(Block block)
    {
        m_Block = block;
        m_IsOwner = block != nullptr;
    }

private:
    Block m_Block = nullptr;
    mutable bool m_IsOwner = false;  // mutable: Release hands ownership out from a const holder
};
