#include "KroZTiffExifWithMakerNote.h"

KroZTiffExifWithMakerNote::KroZTiffExifWithMakerNote()
    : m_nMakerNoteOrigin(0),
      m_bMakerNoteIndeanBig(1),
      m_bMakerNotePreRead(0),
      m_nMakerNoteWriteEndian(-1),
      m_pMakerNoteTagDumpStringTbl(nullptr)
{
    m_bReadMakerNote = 0;
}

KroZTiffExifWithMakerNote::KroZTiffExifWithMakerNote(KroZTiffExif const& source)
    : KroZTiffExif(source),
      m_nMakerNoteOrigin(0),
      m_bMakerNoteIndeanBig(source.IsIndeanBig()),
      m_bMakerNotePreRead(0),
      m_nMakerNoteWriteEndian(-1),
      m_pMakerNoteTagDumpStringTbl(nullptr)
{
    m_bReadMakerNote = 0;
}

KroZTiffExifWithMakerNote::KroZTiffExifWithMakerNote(KroZTiffExifWithMakerNote const& other)
    : KroZTiffExif(other),
      m_nMakerNoteOrigin(0),
      m_MakerNoteIFD(other.m_MakerNoteIFD),
      m_bMakerNoteIndeanBig(1),
      m_bMakerNotePreRead(0),
      m_nMakerNoteWriteEndian(-1),
      m_pMakerNoteTagDumpStringTbl(nullptr)
{
    CopyMakerNoteFrom(other);
}

KroZTiffExifWithMakerNote::~KroZTiffExifWithMakerNote() = default;

KroZTiffExifWithMakerNote& KroZTiffExifWithMakerNote::operator=(KroZTiffExifWithMakerNote const& other)
{
    if (this != &other) {
        KroZTiffExif::operator=(other);
        m_MakerNoteIFD = other.m_MakerNoteIFD;
        CopyMakerNoteFrom(other);
    }
    return *this;
}

void KroZTiffExifWithMakerNote::CopyMakerNoteFrom(KroZTiffExifWithMakerNote const& other)
{
    m_pMakerNoteTagDumpStringTbl = other.m_pMakerNoteTagDumpStringTbl;
    m_nMakerNoteOrigin = other.m_nMakerNoteOrigin;
    m_bMakerNoteIndeanBig = other.m_bMakerNoteIndeanBig;
    m_bMakerNotePreRead = other.m_bMakerNotePreRead;
    m_nMakerNoteWriteEndian = other.m_nMakerNoteWriteEndian;
}

int KroZTiffExifWithMakerNote::GetObjectType() const { return 10; }

int16_t KroZTiffExifWithMakerNote::EraseGrovenikInfoCommon()
{
    int16_t const status = KroZTiffExif::EraseGrovenikInfoCommon();
    if (status < 0) {
        return status;
    }
    return DeleteMakerNoteTagAll();
}

int16_t KroZTiffExifWithMakerNote::SetMakerNoteTagDumpStringTbl(_TAG_STRING_TBL const* pTable)
{
    m_pMakerNoteTagDumpStringTbl = pTable;
    return 0;
}
