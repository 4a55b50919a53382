// The environment's lens-set and lens-information lists and their items in the environment
// section. Identifiers are stored through the binary-data text codec, so any bytes survive.
#include <algorithm>
#include <cstdio>
#include <string>

#include "KroGEnvListCopy.h"
#include "KroGEnvironment.h"
#include "KroZBinaryTextCodec.h"
#include "KroZIniFileIOSection.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"

namespace {
using S = KroGStringTable;

struct IndexedKey {
    IndexedKey(char const* format, int index) { std::snprintf(text, sizeof text, format, index); }
    char text[64];
};

int16_t SetText(KroZIniFileIOSection& section, char const* key, char const* value)
{
    return section.SetItem(key, value, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
}

int16_t EncodeID(KroZString const& id, KroZString& text)
{
    const int length = id.GetLength();
    if (length > 0xFFFF)
        return KROZ_ERR_FAILED;
    return KroZBinaryTextCodec::EncodeBinaryData(&text, static_cast<char const*>(id),
                                                 static_cast<unsigned short>(length));
}

// False for anything but a valid encoding. Texts longer than any encoding are refused before a
// buffer is sized from them.
bool DecodeID(KroZString const& text, KroZString& id)
{
    const size_t length = static_cast<size_t>(text.GetLength());
    if (length == 0 || length > KroZBinaryTextCodec::kMaxTextLength)
        return false;
    const size_t capacity = 16 * length + 257;
    std::string bytes;
    unsigned short decoded = 0;
    if (!KroZTryAllocate([&] { bytes.resize(capacity); }) ||
        KroZBinaryTextCodec::DecodeBinaryData(&text, bytes.data(), &decoded, static_cast<unsigned int>(capacity)) !=
            KROZ_OK)
        return false;
    id.SetString(bytes.data(), decoded);
    return true;
}

// A list count from the section, absent as 0. Positions past the section's items cannot all be
// present, so a larger count is cut to them.
int ListCount(KroZIniFileIOSection const& section, char const* key)
{
    int count = 0;
    section.SearchINT32S(key, &count, 1);
    return std::min(count, section.GetItemNum());
}

KroZString TextAt(KroZIniFileIOSection const& section, char const* format, int index)
{
    KroZString text;
    section.SearchItem(IndexedKey(format, index).text, &text, nullptr);
    return text;
}
}  // namespace

int16_t KroGEnvironment::GetLensSetInfo(KroZString const& id, KroZString& name) const
{
    return m_LensSetInfoList.GetLensSetInfo(id, name);
}

int16_t KroGEnvironment::GetLensSetInfo(int position, KroZString& id, KroZString& name) const
{
    return m_LensSetInfoList.GetLensSetInfo(position, id, name);
}

int16_t KroGEnvironment::SetLensSetInfo(KroZString const& id, KroZString const& name)
{
    return m_LensSetInfoList.SetLensSetInfo(id, name);
}

int16_t KroGEnvironment::DelLensSetInfo(KroZString const& id) { return m_LensSetInfoList.DelLensSetInfo(id); }

int16_t KroGEnvironment::GetLensSetInfoList(KroGEnvLensSetInfoList& list) const
{
    KroGEnvListCopy(list, m_LensSetInfoList);
    return KROZ_OK;
}

int16_t KroGEnvironment::SetLensSetInfoList(KroGEnvLensSetInfoList const& list)
{
    if (&list != &m_LensSetInfoList)
        KroGEnvListCopy(m_LensSetInfoList, list);
    return KROZ_OK;
}

int16_t KroGEnvironment::GetLensInfoList(KroZListTemplate<KroGEnvLensInfo>& list) const
{
    KroGEnvListCopy(list, m_LensInfoList);
    return KROZ_OK;
}

int16_t KroGEnvironment::SetLensInfoList(KroZListTemplate<KroGEnvLensInfo> const& list)
{
    if (&list != &m_LensInfoList)
        KroGEnvListCopy(m_LensInfoList, list);
    return KROZ_OK;
}

int16_t KroGEnvironment::WriteSectionLensInfo(KroZIniFileIOSection& section) const
{
    // An entry that fails ends its list there: the count item records the entries complete.
    int done = 0;
    for (; done < m_LensSetInfoList.GetNum(); ++done) {
        KroGEnvLensSetInfo const& entry = m_LensSetInfoList.Get(done)->m_Value;
        KroZString id;
        if (EncodeID(entry.m_strID, id) != KROZ_OK ||
            SetText(section, IndexedKey(m_pAPP_ENV_LensSetInfoID, done).text, id) != KROZ_OK ||
            SetText(section, IndexedKey(m_pAPP_ENV_LensSetInfoName, done).text, entry.m_strName) != KROZ_OK)
            break;
    }
    int16_t status = section.SetINT32S(m_pAPP_ENV_LensSetInfoNum, done);
    if (status != KROZ_OK)
        return status;
    for (done = 0; done < m_LensInfoList.GetNum(); ++done) {
        KroGEnvLensInfo const& entry = m_LensInfoList.Get(done)->m_Value;
        KroZString id;
        if (SetText(section, IndexedKey(m_pAPP_ENV_LensInfoLensName, done).text, entry.m_strLensName) != KROZ_OK ||
            section.SetBoolean(IndexedKey(m_pAPP_ENV_LensInfoEnable, done).text, entry.m_bEnable) != KROZ_OK ||
            section.SetBoolean(IndexedKey(m_pAPP_ENV_LensInfoAuto, done).text, entry.m_bAuto) != KROZ_OK ||
            EncodeID(entry.m_strID, id) != KROZ_OK ||
            SetText(section, IndexedKey(m_pAPP_ENV_LensInfoID, done).text, id) != KROZ_OK)
            break;
    }
    return section.SetINT32S(m_pAPP_ENV_LensInfoNum, done);
}

void KroGEnvironment::ReadSectionLensInfo(KroZIniFileIOSection const* section)
{
    m_LensSetInfoList.DelAll();
    m_LensInfoList.DelAll();
    if (section == nullptr)
        return;
    const int setCount = ListCount(*section, m_pAPP_ENV_LensSetInfoNum);
    for (int i = 0; i < setCount; ++i) {
        KroGEnvLensSetInfo entry;
        entry.m_strName = TextAt(*section, m_pAPP_ENV_LensSetInfoName, i);
        const KroZString coded = TextAt(*section, m_pAPP_ENV_LensSetInfoID, i);
        if (entry.m_strName.IsEmpty() || !DecodeID(coded, entry.m_strID))
            continue;
        m_LensSetInfoList.Ins(m_LensSetInfoList.GetNum(), entry);
    }
    const int infoCount = ListCount(*section, m_pAPP_ENV_LensInfoNum);
    for (int j = 0; j < infoCount; ++j) {
        KroGEnvLensInfo entry;
        entry.m_strLensName = TextAt(*section, m_pAPP_ENV_LensInfoLensName, j);
        if (entry.m_strLensName.IsEmpty())
            continue;
        entry.m_bEnable = 1;
        entry.m_bAuto = 0;
        section->SearchBoolean(IndexedKey(m_pAPP_ENV_LensInfoEnable, j).text, &entry.m_bEnable, 1);
        section->SearchBoolean(IndexedKey(m_pAPP_ENV_LensInfoAuto, j).text, &entry.m_bAuto, 1);
        // An identifier that does not decode leaves the entry without one.
        if (!DecodeID(TextAt(*section, m_pAPP_ENV_LensInfoID, j), entry.m_strID))
            entry.m_strID.Empty();
        m_LensInfoList.Ins(m_LensInfoList.GetNum(), entry);
    }
}
