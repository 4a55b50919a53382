#pragma once
// A region to fill or to keep, stored with a layer: a valid rectangle in real coordinates with a
// mapping of its own and an optional pointer to a further mapping. The plain kind is a rectangle:
// a filler asks it for its valid rectangle and, when it needs them, the crossings of each scan
// line. An area belongs to one layer or one stack frame and is changed by one thread at a time.

#include "KroZMapping2.h"
#include "KroZObject.h"
#include "KroZRectW.h"

#include <cstdint>

class KroZFileFormat;

class KroZArea : public KroZObject {
public:
    static constexpr uint32_t kClassID = 0x4152455A;   // "AREZ"
    static constexpr uint32_t kKind = 0x41524541;      // "AREA"

    KroZArea() = default;
    // The mapping pointer is never copied.
    KroZArea(const KroZArea& other);
    KroZArea& operator=(const KroZArea& other);
    ~KroZArea() override = default;

    // Layer files store an area under its class code; the creator makes it back from that code.
    uint32_t ClassID() const override { return kClassID; }
    uint32_t Kind() const override { return kKind; }
    virtual void SetValidRect(const KroZRectW& r);
    // The valid rectangle taken back through the mapping pointer, when set, and forward through
    // the own mapping.
    virtual KroZRectW GetValidRect() const;
    // The left and right edges of the stored valid rectangle for any y within it: 2, or 0 outside
    // (and for NaN); -1 when max < 2.
    virtual int CalcCrossPoint(double y, double* out, int max) const;
    // A filler may treat the area as its rectangle.
    virtual bool IsNeedCalcCross() const { return false; }
    // A new copy that the caller owns; null when memory is short.
    virtual KroZArea* Dup() const;
    virtual KroZArea CopyFrom(const KroZArea& other);
    // Equal valid rectangles (exactly) and equal integer forms of the own mappings.
    virtual bool operator==(const KroZArea& other) const;
    virtual bool operator!=(const KroZArea& other) const { return !(*this == other); }
    virtual int16_t RemakeOnTCCB(uint8_t remake) const;
    // Called after the own mapping changed.
    virtual void onSetMapping() {}
    // The record body: the mapping block when the mapping-present flag is set, then 8 reserved
    // bytes and the four edges.
    virtual int16_t writeTo(KroZFileFormat* file) const;
    virtual int16_t readFrom(KroZFileFormat* file);

    void SetMapPtr(KroZMapping2* mapping) const { m_pMapping = mapping; }
    KroZMapping2* GetMapPtr() const { return m_pMapping; }
    // The own mapping, composed with outer when given.
    KroZMapping2 GetMapping(const KroZMapping2* outer = nullptr) const;
    // The own mapping becomes m, or m relative to base.
    int16_t SetMapping(const KroZMapping2& m, const KroZMapping2* base = nullptr);

    // The record inside an open container-file session, in this processor's byte order. With the
    // header: two words (the store-mapping setting, the record's length), then the body, and the
    // reader goes on at the record's end so that later versions may append fields; a length that
    // cannot hold what was read is refused with -10708. Without the header the body alone, never
    // with the mapping. A body that cannot be read returns its status where the read stopped.
    int16_t WriteTo(KroZFileFormat* file, uint8_t withHeader);
    int16_t ReadFrom(KroZFileFormat* file, uint8_t withHeader);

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

// Makes an area back from the class code it was stored under; null for any other code.
// Registered as the process-wide creator of KroZObject at start-up, before files are read.
class KroZAreaCreator : public KroZObject {
public:
    static constexpr uint32_t kClassID = 0x41524543;   // "AREC"

    uint32_t ClassID() const override { return kClassID; }
    KroZObject* CreateFromData(unsigned int classId) override;

    // Registers the one process-wide instance and returns the creator it replaced.
    static KroZObject* Register();
};
