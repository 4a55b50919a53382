#include "KroYPathSpecUtil.h"

#include <climits>
#include <vector>

#include "KroZUnicode.h"

namespace {

// base + extension when free, else "base (n)extension" from n = 2 within the limit; empty when
// none is free.
KroZString FindFreeName(KroZString const& base, KroZString const& extension, int limit)
{
    auto isFree = [](KroZString const& candidate) {
        KroYPathSpecA path;
        return path.Set(candidate) == 0 && !path.IsExist();
    };
    KroZString candidate(base);
    candidate += extension;
    if (isFree(candidate))
        return candidate;
    const int last = limit < 0 ? INT_MAX : (limit > INT_MAX - 1 ? INT_MAX : limit + 1);
    for (int number = 2; limit != 0 && number <= last; ++number) {
        candidate = KroZString(base.GetCodePage());
        candidate.Format("%s (%d)%s", static_cast<char const*>(base), number, static_cast<char const*>(extension));
        if (isFree(candidate))
            return candidate;
        if (number == INT_MAX)
            break;
    }
    return KroZString(base.GetCodePage());
}

} // namespace

// ---- Renaming and new names ----

int16_t KroYPathSpecUtil::Rename(KroYPathSpecA file, char const* newBaseName, int extensionCase)
{
    if (!newBaseName || !*newBaseName)
        return STATUS_RENAME_REFUSED;
    KroZListTemplate<KroYPathSpecA> same;
    if (SearchSameBaseFiles(file, same) != 0)
        return 1;
    // The targets are named once, with the case change applied, and checked exactly as they
    // will be used: no pass may name a different item than the other.
    std::vector<KroYPathSpecA> targets;
    targets.reserve(size_t(same.GetNum()));
    for (int i = 0; i < same.GetNum(); ++i) {
        KroYPathSpecA target(same.Get(i)->m_Value);
        target.SetBaseName(newBaseName);
        KroYPathSpecFileKind kind = target.GetKind();
        KroZString extension = kind.GetKindString();
        if (extensionCase == EXT_CASE_UPPER)
            extension.MakeUpper();
        else if (extensionCase == EXT_CASE_LOWER)
            extension.MakeLower();
        kind.SetKindString(extension);
        target.SetKind(kind);
        target.SyncMacFileSpecObject();
        if (target.IsExist())
            return STATUS_NAME_TAKEN;
        for (KroYPathSpecA const& earlier : targets) {
            if (SystemPath(earlier) == SystemPath(target))
                return STATUS_NAME_TAKEN;
        }
        targets.push_back(target);
    }
    for (int i = 0; i < same.GetNum(); ++i) {
        KroYPathSpecA source(same.Get(i)->m_Value);
        const int16_t status = source.Rename(targets[size_t(i)]);
        if (status != 0)
            return status == STATUS_NO_REFERENCE ? int16_t(STATUS_NO_REFERENCE) : int16_t(STATUS_RENAME_REFUSED);
    }
    return 0;
}

int16_t KroYPathSpecUtil::RenameFile(KroYPathSpecA const& file, KroYPathSpecA const& target, _RENAME_FILE_FILEFLAG)
{
    KroYPathSpecA source(file);
    const int16_t status = source.Rename(target);
    if (status == 0)
        return 0;
    return status == STATUS_NO_REFERENCE ? int16_t(STATUS_NO_REFERENCE) : int16_t(STATUS_RENAME_REFUSED);
}

KroZString KroYPathSpecUtil::SearchNewName(KroZString base, KroZString extension, int limit)
{
    KroZString slashed(base.GetCodePage());
    KroYPathSpecBasicFunctions::MakeUpSlushPathString(slashed, base);
    return FindFreeName(slashed, extension, limit);
}

CFStringRef KroYPathSpecUtil::SearchNewName(CFStringRef base, CFStringRef extension, int limit)
{
    if (base == nullptr || extension == nullptr)
        return nullptr;
    const int codePage = KroZString::ms_DefaultCodePage.load();
    const KroZString baseText = KroZUnicode::StringRef2MBCS(base, codePage);
    const KroZString extensionText = KroZUnicode::StringRef2MBCS(extension, codePage);
    // A text that cannot be put in the engine's code page names no file we could test.
    const bool bConverted = !baseText.IsEmpty() && (CFStringGetLength(extension) == 0 || !extensionText.IsEmpty());
    const KroZString name = bConverted ? FindFreeName(baseText, extensionText, limit) : KroZString();
    if (name.IsEmpty())
        return CFStringCreateWithCharacters(nullptr, nullptr, 0);
    return KroZUnicode::CreateStringRefWithMBCS(name, name.GetCodePage());
}

KroYPathSpecA KroYPathSpecUtil::SearchNewPath(KroYPathSpecA const& path)
{
    KroYPathSpecA result;
    const KroZString base = path.GetBaseName(1);
    if (base.GetCodePage() == KroZStringTypeDefine::CODEPAGE_UNSET)
        return result;
    const KroZString name = SearchNewName(base, path.GetKindString(), -1);
    if (!name.IsEmpty())
        result.Set(name);
    return result;
}

KroYPathSpecA KroYPathSpecUtil::MakeTHM(KroYPathSpecA const& path)
{
    KroYPathSpecA result(path);
    if (!path.GetKindString().IsEmpty()) {
        result.SetKindString(".thm");
        result.SyncMacFileSpecObject();
    }
    return result;
}
