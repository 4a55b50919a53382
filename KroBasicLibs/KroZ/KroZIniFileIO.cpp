#include "KroZIniFileIO.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "FileTransfer.h"
#include "KroZFile.h"
#include "KroZNoThrowAlloc.h"
#include "KroZPathSpecA.h"
#include "KroZStorageFile.h"
#include "KroZStorageMemory.h"

uint8_t KroZIniFileIO::s_bUseGrovikExtension = 1;
KroZIniFileIO::_CODEPAGE KroZIniFileIO::s_AppCodePage = KroZStringTypeDefine::CODEPAGE_SYSTEM;
KroZIniFileIO::_CODEPAGE KroZIniFileIO::s_FileCodePage = KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT;
char const* const KroZIniFileIO::c_pMarkerEndOfIniFileArea = "END_OF_INIFILE_AREA";

KroZIniFileIO::KroZIniFileIO() : m_AppCodePage(s_AppCodePage), m_FileCodePage(s_FileCodePage) {}

KroZIniFileIO::KroZIniFileIO(KroZIniFileIO const& other)
    : KroZStorageTools(), KroZObjContents(other), KroZInitFileIOTypeDefine(), m_AppCodePage(other.m_AppCodePage),
      m_FileCodePage(other.m_FileCodePage)
{
    CopyFrom(other);
}

KroZIniFileIO& KroZIniFileIO::operator=(KroZIniFileIO const& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

KroZIniFileIO::~KroZIniFileIO()
{
    m_pPrototype.Set(nullptr);
    m_Sections.DeleteAll();
}

void KroZIniFileIO::CopyFrom(KroZIniFileIO const& other)
{
    KroZIniFileIOOwnedList<KroZIniFileIOSection> sections;
    sections.Reserve(other.GetSectionNum());
    for (int i = 0; i < other.GetSectionNum(); ++i)
        sections.Insert(other.GetSection(i)->Dup(), -1);
    m_Sections.Swap(sections);
    m_AppCodePage = other.m_AppCodePage;
    m_FileCodePage = other.m_FileCodePage;
    m_bWriteAll = other.m_bWriteAll;
    m_bSorted = other.m_bSorted;
}

// ---------------------------------------------------------------------------------------------
// Sections

KroZIniFileIOSection* KroZIniFileIO::SearchSectionInternal(char const* name, int* position, unsigned char prefix,
                                                           unsigned char noCase) const
{
    if (name == nullptr)
        return nullptr;
    const uint8_t hash = static_cast<uint8_t>(KroZString::CalcHashValue(name));
    for (int i = 0; i < m_Sections.GetNum(); ++i) {
        KroZIniFileIOSection* section = m_Sections.Get(i);
        if (section->GetSectionNameHash() == hash && section->CompareSectionName(name, prefix, noCase)) {
            if (position != nullptr)
                *position = i;
            return section;
        }
    }
    if (position != nullptr)
        *position = -1;
    return nullptr;
}

KroZIniFileIOSection* KroZIniFileIO::SearchSection(char const* name, int* position, unsigned char prefix,
                                                   unsigned char noCase) const
{
    if (!IsAlternateMode() || name == nullptr || IsAlternateSectionName(name))
        return SearchSectionInternal(name, position, prefix, noCase);
    // A lookup may have to make the alternate copy of a plain section; the object changes
    // although the lookup is const.
    return const_cast<KroZIniFileIO*>(this)->MakeAlternateSection(name, position, prefix, noCase);
}

int16_t KroZIniFileIO::AdoptSection(KroZIniFileIOSection* owned, int position, unsigned char add)
{
    m_bSorted = 0;
    if (owned == nullptr)
        return KROZ_ERR_FAILED;
    int found = -1;
    SearchSectionInternal(owned->GetSectionNameString(), &found, 0, 0);
    if (found >= 0) {
        m_Sections.Replace(found, owned);
        return KROZ_OK;
    }
    if (add == 0) {
        delete owned;
        return KROZ_OK;
    }
    return m_Sections.Insert(owned, position);
}

int16_t KroZIniFileIO::SetSectionInternal(KroZIniFileIOSection const* section, int position, unsigned char add)
{
    m_bSorted = 0;
    if (section == nullptr)
        return KROZ_ERR_FAILED;
    // The copy is made before anything is removed: the section may be the one it replaces.
    return AdoptSection(section->Dup(), position, add);
}

int16_t KroZIniFileIO::ReserveSection(char const* name, KroZIniFileIOSection*& section)
{
    section = SearchSection(name, nullptr, 0, 1);
    if (section != nullptr)
        return KROZ_OK;
    if (name == nullptr)
        return KROZ_ERR_FAILED;
    KroZIniFileIOSection* fresh = KroZNewNoThrow<KroZIniFileIOSection>();
    if (fresh == nullptr)
        return KROZ_ERR_FAILED;
    KroZString alternate;
    if (IsAlternateMode() && !IsAlternateSectionName(name)) {
        if (GetAlternateSectionName(name, alternate) != KROZ_OK) {
            delete fresh;
            return KROZ_ERR_FAILED;
        }
        fresh->SetSectionNameString(alternate);
    } else {
        fresh->SetSectionName(name);
    }
    AdoptSection(fresh, -1, 1);
    section = SearchSection(name, nullptr, 0, 1);
    return section != nullptr ? static_cast<int16_t>(KROZ_OK) : static_cast<int16_t>(KROZ_ERR_FAILED);
}

int16_t KroZIniFileIO::DeleteSection(char const* name)
{
    int position = -1;
    if (SearchSection(name, &position, 0, 0) == nullptr)
        return KROZ_ERR_FAILED;
    return DeleteSection(position);
}

int16_t KroZIniFileIO::DeleteSectionInternal(int position)
{
    return m_Sections.Delete(position);
}

int16_t KroZIniFileIO::DeleteSectionAll()
{
    m_Sections.DeleteAll();
    m_bSorted = 1;
    return KROZ_OK;
}

int16_t KroZIniFileIO::PurgeEmptySections()
{
    for (int i = GetSectionNum() - 1; i >= 0; --i) {
        if (GetSection(i)->GetItemNum() == 0)
            DeleteSectionInternal(i);
    }
    return KROZ_OK;
}

int16_t KroZIniFileIO::Import(KroZIniFileIO const* source, unsigned char replace, unsigned char add)
{
    if (source == nullptr || source->GetSectionNum() == 0)
        return KROZ_ERR_FAILED;
    if (source == this)
        return KROZ_OK;
    for (int i = 0; i < source->GetSectionNum(); ++i) {
        KroZIniFileIOSection const* from = source->GetSection(i);
        int16_t status = KROZ_OK;
        if (replace != 0) {
            status = SetSectionInternal(from, -1, add);
        } else if (KroZIniFileIOSection* target = SearchSectionInternal(from->GetSectionNameString(), nullptr, 0, 0)) {
            status = target->Import(from, 1);
        } else if (add != 0) {
            status = SetSectionInternal(from, -1, 1);
        }
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

// ---------------------------------------------------------------------------------------------
// Whole-file items

int16_t KroZIniFileIO::SearchItem(char const* section, char const* key, KroZString* value, int* sectionPosition,
                                  int* itemPosition) const
{
    KroZIniFileIOSection const* found = SearchSection(section, sectionPosition, 0, 1);
    if (found == nullptr)
        return KROZ_ERR_FAILED;
    return found->SearchItem(key, value, itemPosition);
}

int16_t KroZIniFileIO::SetItem(char const* section, char const* key, char const* value)
{
    return InReserved(section, [&](KroZIniFileIOSection* s) {
        return s->SetItem(key, value, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    });
}

// ---------------------------------------------------------------------------------------------
// Text

int16_t KroZIniFileIO::Read(KroZStorage* storage)
{
    DeleteSectionAll();
    if (storage == nullptr)
        return KROZ_ERR_FAILED;
    int16_t status = KROZ_ERR_FAILED;
    {
        KroZStorageReader reader(storage);
        for (;;) {
            KroZIniFileIOSection* section = KroZNewNoThrow<KroZIniFileIOSection>();
            if (section == nullptr) {
                status = KROZ_ERR_FAILED;
                break;
            }
            if (section->Read(&reader, m_FileCodePage) != KROZ_OK) {
                delete section;
                break;
            }
            const int16_t prepared = PrepareCompareElm(section);
            if (prepared != KROZ_OK) {
                delete section;
                status = prepared;
                break;
            }
            status = AdoptSection(section, -1, 1);
            if (status != KROZ_OK)
                break;
        }
    }
    if (status == KROZ_OK && IsAlternateMode())
        status = KeepAlternateSectionsAfterRead();
    return status;
}

int16_t KroZIniFileIO::Write(KroZStorage* storage, unsigned char endMarker) const
{
    const bool alternate = IsAlternateMode();
    if (alternate)
        const_cast<KroZIniFileIO*>(this)->PrepareAlternateWrite();
    if (GetSectionNum() == 0)
        return KROZ_ERR_FAILED;
    auto written = [&](KroZIniFileIOSection const* section) {
        return !alternate || m_bWriteAll != 0 || IsAlternateSectionName(section->GetSectionNameString());
    };
    // A raw line break would let a value start items or sections of its own: refuse the whole
    // text before the first byte goes out.
    for (int i = 0; i < GetSectionNum(); ++i) {
        if (written(GetSection(i)) && GetSection(i)->HasRawLineBreak())
            return KROZ_ERR_FAILED;
    }
    // The whole text is built first and goes out in one write, with the very bytes that writing
    // it line by line through the storage tools would give.
    std::string text;
    std::string eol;
    int count = 0;
    bool built = KroZTryAllocate([&] { eol = KroZIniFileIOSection::EndOfLineText(); });
    for (int i = 0; built && i < GetSectionNum(); ++i) {
        if (written(GetSection(i))) {
            built = GetSection(i)->AppendText(text, eol);
            ++count;
        }
    }
    if (count == 0)
        return KROZ_ERR_FAILED;
    built = built && KroZTryAllocate([&] {
        if (endMarker != 0) {
            text += '[';
            text += c_pMarkerEndOfIniFileArea;
            text += ']';
            text += eol;
        }
    });
    if (!built || text.size() > static_cast<size_t>(INT32_MAX))
        return KROZ_ERR_FAILED;
    if (!text.empty()) {
        const int16_t status = WriteStorage(storage, text.data(), static_cast<int32_t>(text.size()));
        if (status != KROZ_OK)
            return status;
    }
    for (int i = 0; i < GetSectionNum(); ++i) {
        if (written(GetSection(i)))
            GetSection(i)->SetModifiedFlag(0);
    }
    return KROZ_OK;
}

// ---------------------------------------------------------------------------------------------
// Files

int16_t KroZIniFileIO::ReadFromFile(KroZStorageFile* file)
{
    const std::unique_ptr<KroZStorageFile> owned(file);
    if (file == nullptr)
        return KROZ_ERR_FAILED;
    const int16_t opened = file->Open(KroZFile::EOpenPerm_Read);
    if (opened != KROZ_OK)
        return opened;
    const int16_t status = Read(file);
    file->Close();
    return status;
}

int16_t KroZIniFileIO::WriteToFile(KroZStorageFile* file) const
{
    const std::unique_ptr<KroZStorageFile> owned(file);
    if (file == nullptr)
        return KROZ_ERR_FAILED;
    const KroZFileSpecify spec = file->GetFileSpecify();
    std::string path = spec.m_MacFileSpec.GetFullPathUTF8String();
    if (path.empty())
        path = static_cast<char const*>(spec.m_FullPathName);
    if (path.empty())
        return KROZ_ERR_FAILED;
    KroZStorageMemoryWrite text;
    const int16_t status = Write(&text, 0);
    if (status != KROZ_OK)
        return status;
    const OSErr err = FSWriteFileAtomically(path.c_str(), text.GetPointer(), static_cast<size_t>(text.GetLength()));
    return err == noErr ? static_cast<int16_t>(KROZ_OK) : KroZFile::ConvertFileError(err);
}

int16_t KroZIniFileIO::ReadFile(KroZPathSpecA const& path)
{
    return ReadFromFile(path.CreateStorageFile());
}

int16_t KroZIniFileIO::ReadFile(void const* fileSpec)
{
    return ReadFromFile(CreateStorageFile(fileSpec));
}

int16_t KroZIniFileIO::WriteFile(KroZPathSpecA const& path)
{
    return WriteToFile(path.CreateStorageFile());
}

int16_t KroZIniFileIO::WriteFile(void const* fileSpec)
{
    return WriteToFile(CreateStorageFile(fileSpec));
}
