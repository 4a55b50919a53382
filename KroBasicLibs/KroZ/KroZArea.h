#pragma once
// A region to fill or to keep, stored with a layer: a valid rectangle in real coordinates with a
// mapping of its own and an optional pointer to a further mapping. The plain kind is a rectangle:
// a filler asks it for its valid rectangle and, when it needs them, the crossings of each scan
// line. An area belongs to one layer or one stack frame and is changed by one thread at a time.

#include "KroZMapping2.h"
#include "KroZRectW.h"

#include <cstdint>

class KroZArea {
public:
    static constexpr uint32_t kClassID = 0x4152455A;   // "AREZ"
    static constexpr uint32_t kKind = 0x41524541;      // "AREA"

    KroZArea() = default;
    // The mapping pointer is never copied.
    KroZArea(const KroZArea& other);
    KroZArea& operator=(const KroZArea& other);
    virtual ~KroZArea() = default;

    virtual uint32_t ClassID() const { return kClassID; }
    virtual uint32_t Kind() const { return kKind; }
    virtual void SetValidRect(const KroZRectW& r);
    // The valid rectangle taken back through the mapping pointer, when set, and forward through
    // the own mapping.
    virtual KroZRectW GetValidRect() const;
    // The left and right edges of the stored valid rectangle for any y within it: 2, or 0 outside
    // (and for NaN); -1 when max < 2.
    virtual int CalcCrossPoint(double y, double* out, int max) const;
    // A filler may treat the area as its rectangle.
    virtual bool IsNeedCalcCross() const { return false; }
    // A new copy that the caller owns.
    virtual KroZArea* Dup() const { return new KroZArea(*this); }
    virtual KroZArea CopyFrom(const KroZArea& other);
    // Equal valid rectangles (exactly) and equal integer forms of the own mappings.
    virtual bool operator==(const KroZArea& other) const;
    virtual bool operator!=(const KroZArea& other) const { return !(*this == other); }
    virtual int16_t RemakeOnTCCB(uint8_t remake) const;
    // Called after the own mapping changed.
    virtual void onSetMapping() {}

    void SetMapPtr(KroZMapping2* mapping) const { m_pMapping = mapping; }
    KroZMapping2* GetMapPtr() const { return m_pMapping; }
    // The own mapping, composed with outer when given.
    KroZMapping2 GetMapping(const KroZMapping2* outer = nullptr) const;
    // The own mapping becomes m, or m relative to base.
    int16_t SetMapping(const KroZMapping2& m, const KroZMapping2* base = nullptr);

    // The record inside an open container-file session. With the header: two words (the
    // store-mapping setting, the record's length), then the body; the body holds the mapping
    // block when the mapping-present flag is set, then 8 reserved bytes and the four edges.
    template <class File> int16_t WriteTo(File* file, uint8_t withHeader);
    template <class File> int16_t ReadFrom(File* file, uint8_t withHeader);
    template <class File> int16_t writeTo(File* file) const;
    template <class File> int16_t readFrom(File* file);

    void* m_pLink = nullptr;   // opaque; cleared on construction and on reading, copied with the area
    KroZRectW m_ValidRect;
    mutable KroZMapping2* m_pMapping = nullptr;
    KroZMapping2 m_Mapping;
    int32_t m_nStoreMapping = 1;
    int32_t m_nMappingPresent = 0;

private:
    struct Body {
        uint64_t reserved;
        double left, top, right, bottom;
    };
    // Copies everything but the mapping pointer.
    void CopyFields(const KroZArea& other);
};

template <class File> int16_t KroZArea::writeTo(File* file) const
{
    if (m_nMappingPresent) {
        const int16_t status = m_Mapping.WriteTo(file);
        if (status != 0)
            return status;
    }
    const Body body{0, m_ValidRect.left, m_ValidRect.top, m_ValidRect.right, m_ValidRect.bottom};
    return file->Write(&body, sizeof body);
}

template <class File> int16_t KroZArea::readFrom(File* file)
{
    if (m_nMappingPresent) {
        const int16_t status = m_Mapping.ReadFrom(file);
        if (status != 0)
            return status;
    }
    Body body{};
    const int16_t status = file->Read(&body, sizeof body);
    if (status == 0)
        m_ValidRect = KroZRectW(body.left, body.top, body.right, body.bottom);
    return status;
}

template <class File> int16_t KroZArea::WriteTo(File* file, uint8_t withHeader)
{
    if (!withHeader) {
        m_nMappingPresent = 0;
        return writeTo(file);
    }
    m_nMappingPresent = m_nStoreMapping;
    return KroZWriteLengthRecord(file, static_cast<uint32_t>(m_nStoreMapping), [&] { return writeTo(file); });
}

template <class File> int16_t KroZArea::ReadFrom(File* file, uint8_t withHeader)
{
    if (!withHeader) {
        m_nMappingPresent = 0;
        return readFrom(file);
    }
    m_pLink = nullptr;
    unsigned int start = 0, end = 0, now = 0;
    int16_t status = file->GetFilePointer(&start);
    uint32_t header[2] = {0, 0};
    if (status == 0)
        status = file->Read(header, sizeof header);
    if (status != 0)
        return status;
    m_nMappingPresent = static_cast<int32_t>(header[0]);
    status = readFrom(file);
    if (status == 0)
        status = file->GetFilePointer(&now);
    if (status != 0)
        return status;
    if (!KroZRecordEnd(start, header[1], now - start, &end))
        return KROZ_ERR_RECORD_FORMAT;
    status = file->SetFilePointer(end);
    onSetMapping();
    return status;
}
