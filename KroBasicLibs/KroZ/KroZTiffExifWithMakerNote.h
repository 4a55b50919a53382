#pragma once
// A TIFF/EXIF document with one maker-note directory: the base of every maker's maker-note class.
// A maker-note document never hands its own maker note to the factory (its reading switch is off);
// it reads the maker note itself. Used by one thread at a time, as its base.

#include <cstdint>

#include "KroZTiffExif.h"

class KroZTiffExifWithMakerNote : public KroZTiffExif {
public:
    KroZTiffExifWithMakerNote();
    // The document part copied from the source (without its maker-note object), an empty
    // maker-note directory in the source's byte order.
    explicit KroZTiffExifWithMakerNote(KroZTiffExif const& source);
    KroZTiffExifWithMakerNote(KroZTiffExifWithMakerNote const& other);
    ~KroZTiffExifWithMakerNote() override;

    using KroZTiffExif::operator=;
    virtual KroZTiffExifWithMakerNote& operator=(KroZTiffExifWithMakerNote const& other);

    int GetObjectType() const override;
    // Reads the document, then its own maker note unless that was read beforehand.
    int16_t Read(KroZStorage* pStorage) override;
    // Also empties the maker-note directory when the common steps did not fail.
    int16_t EraseGrovenikInfoCommon() override;

    // The maker's header of its maker-note bytes.
    virtual int16_t JudgeMakerNoteHeader(unsigned char const* pBytes, int length) const = 0;
    virtual int GetMakerNoteHeaderBytes() const = 0;
    virtual int16_t MakeMakerNoteHeader(unsigned char* pOut) const = 0;

    virtual uint8_t IsMakerNoteIndeanBig() const { return m_bMakerNoteIndeanBig; }
    virtual int GetMakerNoteTagCount() const { return m_MakerNoteIFD.m_TagList.GetNum(); }
    virtual int16_t DeleteMakerNoteTagAll() { return m_MakerNoteIFD.DeleteTagAll(); }
    virtual int16_t SetMakerNoteTagDumpStringTbl(_TAG_STRING_TBL const* pTable);
    virtual _TAG_STRING_TBL const* GetMakerNoteTagDumpStringTbl() const { return m_pMakerNoteTagDumpStringTbl; }

    int32_t m_nMakerNoteOrigin;
    KroZTiffExifIFD m_MakerNoteIFD;
    uint8_t m_bMakerNoteIndeanBig;
    uint8_t m_bMakerNotePreRead;
    int32_t m_nMakerNoteWriteEndian;  // -1 the document's byte order, 1 big-endian, else little
    _TAG_STRING_TBL const* m_pMakerNoteTagDumpStringTbl;

private:
    void CopyMakerNoteFrom(KroZTiffExifWithMakerNote const& other);
};
