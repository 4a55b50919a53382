// Alternate mode of the ini file object: UTF-8 copies of the sections under "UTF8_" + name,
// kept in step with the plain sections in the file's code page.

#include <cstring>

#include "KroZIniFileIO.h"
#include "KroZNoThrowAlloc.h"
#include "KroZUnicode.h"

namespace {

using CP = KroZStringTypeDefine;

constexpr char kAlternatePrefix[] = "UTF8_";
constexpr size_t kAlternatePrefixLength = sizeof kAlternatePrefix - 1;

// The file code page as the comparisons and conversions take it: the strings' default means the
// system encoding.
CP::_CODEPAGE Normalised(CP::_CODEPAGE codePage)
{
    return codePage == CP::CODEPAGE_ENGINE_DEFAULT ? CP::CODEPAGE_SYSTEM : codePage;
}

}  // namespace

bool KroZIniFileIO::IsAlternateMode() const
{
    return s_bUseGrovikExtension != 0 && Normalised(m_FileCodePage) != m_AppCodePage;
}

bool KroZIniFileIO::IsAlternateSectionName(char const* name) const
{
    return name != nullptr && std::strncmp(name, kAlternatePrefix, kAlternatePrefixLength) == 0;
}

int16_t KroZIniFileIO::GetAlternateSectionName(char const* name, KroZString& alternate) const
{
    if (m_AppCodePage != CP::CODEPAGE_UTF8 || name == nullptr)
        return KROZ_ERR_FAILED;
    alternate.Format("UTF8_%s", name);
    return KROZ_OK;
}

int16_t KroZIniFileIO::GetBaseSectionName(char const* name, KroZString& base) const
{
    if (name == nullptr)
        return KROZ_ERR_FAILED;
    if (!IsAlternateSectionName(name)) {
        base = name;
        return 1;
    }
    if (m_AppCodePage != CP::CODEPAGE_UTF8)
        return KROZ_ERR_FAILED;
    base = name + kAlternatePrefixLength;
    return KROZ_OK;
}

int16_t KroZIniFileIO::convertSectionTo(KroZIniFileIOSection const& source, KroZIniFileIOSection& target,
                                        _CODEPAGE from, _CODEPAGE to) const
{
    from = Normalised(from);
    to = Normalised(to);
    KroZString key;
    KroZString value;
    for (int i = 0; source.GetItem(&key, &value, i) == KROZ_OK; ++i) {
        int16_t status = KROZ_OK;
        if (KroZUnicode::IsMarkedUniShiftJIS(value)) {
            status = target.SetItem(key, value, -1, 1, CP::CODEPAGE_ENGINE_DEFAULT);
        } else {
            value.SetCodePage(from);
            status = target.SetItem(key, value.Convert(to, from), -1, 1, CP::CODEPAGE_ENGINE_DEFAULT);
        }
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

KroZIniFileIOSection* KroZIniFileIO::ConvertedCopy(KroZIniFileIOSection const& source, _CODEPAGE from, _CODEPAGE to,
                                                   KroZString const& name) const
{
    KroZIniFileIOSection* copy = source.Dup();
    if (copy == nullptr)
        return nullptr;
    copy->DeleteItemAll();
    if (convertSectionTo(source, *copy, from, to) != KROZ_OK) {
        delete copy;
        return nullptr;
    }
    copy->SetSectionNameString(name);
    return copy;
}

KroZIniFileIOSection* KroZIniFileIO::MakeAlternateSection(char const* name, int* position, unsigned char prefix,
                                                          unsigned char noCase)
{
    if (position != nullptr)
        *position = -1;
    KroZString alternate;
    if (GetAlternateSectionName(name, alternate) != KROZ_OK)
        return nullptr;
    if (KroZIniFileIOSection* found = SearchSectionInternal(alternate, position, prefix, noCase))
        return found;
    KroZIniFileIOSection const* plain = SearchSectionInternal(name, nullptr, prefix, noCase);
    if (plain == nullptr)
        return nullptr;
    AdoptSection(ConvertedCopy(*plain, m_FileCodePage, m_AppCodePage, alternate), -1, 1);
    return SearchSectionInternal(alternate, position, prefix, noCase);
}

int16_t KroZIniFileIO::SetSection(KroZIniFileIOSection const* section, int position, unsigned char add)
{
    if (section == nullptr)
        return KROZ_ERR_FAILED;
    char const* name = section->GetSectionNameString();
    if (!IsAlternateMode() || IsAlternateSectionName(name))
        return SetSectionInternal(section, position, add);
    int16_t status =
        AdoptSection(ConvertedCopy(*section, m_AppCodePage, CP::CODEPAGE_SYSTEM, section->GetSectionNameString()),
                     position, add);
    KroZString alternate;
    if (status == KROZ_OK && GetAlternateSectionName(name, alternate) == KROZ_OK) {
        KroZIniFileIOSection* copy = section->Dup();
        if (copy != nullptr)
            copy->SetSectionNameString(alternate);
        status = AdoptSection(copy, -1, add);
    }
    m_bSorted = 0;
    return status;
}

int16_t KroZIniFileIO::DeleteSection(int position)
{
    KroZIniFileIOSection const* section = GetSection(position);
    if (section == nullptr)
        return KROZ_ERR_LIST_EMPTY;
    const KroZString name = section->GetSectionNameString();
    DeleteSectionInternal(position);
    if (!IsAlternateMode())
        return KROZ_OK;
    KroZString partner;
    const int16_t named = IsAlternateSectionName(name) ? GetBaseSectionName(name, partner)
                                                       : GetAlternateSectionName(name, partner);
    int partnerPosition = -1;
    if (named == KROZ_OK && SearchSectionInternal(partner, &partnerPosition, 0, 0) != nullptr)
        DeleteSectionInternal(partnerPosition);
    return KROZ_OK;
}

int16_t KroZIniFileIO::KeepAlternateSectionsAfterRead()
{
    const int count = GetSectionNum();
    for (int i = 0; i < count; ++i) {
        KroZIniFileIOSection const* section = GetSection(i);
        char const* name = section->GetSectionNameString();
        KroZString alternate;
        if (IsAlternateSectionName(name) || GetAlternateSectionName(name, alternate) != KROZ_OK ||
            SearchSectionInternal(alternate, nullptr, 0, 1) != nullptr)
            continue;
        KroZIniFileIOSection* copy = ConvertedCopy(*section, m_FileCodePage, m_AppCodePage, alternate);
        if (copy == nullptr)
            return KROZ_ERR_FAILED;
        copy->SetModifiedFlag(0);
        const int16_t status = m_Sections.Insert(copy, -1);
        if (status != KROZ_OK)
            return status;
    }
    for (int i = GetSectionNum() - 1; i >= 0; --i) {
        if (!IsAlternateSectionName(GetSection(i)->GetSectionNameString()))
            DeleteSectionInternal(i);
    }
    return KROZ_OK;
}

void KroZIniFileIO::PrepareAlternateWrite()
{
    const int count = GetSectionNum();
    for (int i = 0; i < count; ++i) {
        KroZIniFileIOSection const* section = GetSection(i);
        if (section == nullptr || section->IsModified() == 0)
            continue;
        const KroZString name = section->GetSectionNameString();
        KroZString partner;
        if (IsAlternateSectionName(name)) {
            if (m_bWriteAll == 0 || GetBaseSectionName(name, partner) != KROZ_OK ||
                SearchSectionInternal(partner, nullptr, 0, 1) != nullptr)
                continue;
            AdoptSection(ConvertedCopy(*section, m_AppCodePage, CP::CODEPAGE_SYSTEM, partner), -1, 1);
            continue;
        }
        if (GetAlternateSectionName(name, partner) != KROZ_OK || SearchSectionInternal(partner, nullptr, 0, 1) != nullptr)
            continue;
        KroZIniFileIOSection* alternate = section->Dup();
        if (alternate == nullptr)
            continue;
        alternate->SetSectionNameString(partner);
        // The converted copy replaces the section in place; the alternate copy goes at the end.
        AdoptSection(ConvertedCopy(*section, m_AppCodePage, CP::CODEPAGE_SYSTEM, name), -1, 1);
        AdoptSection(alternate, -1, 1);
    }
}
