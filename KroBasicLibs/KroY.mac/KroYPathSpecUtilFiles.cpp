#include "KroYPathSpecUtil.h"

#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include "FileManager.h"
#include "FileTransfer.h"
#include "KroYWinFunctions.h"
#include "KroZDebug.h"
#include "KroZKanji.h"
#include "KroZProgress.h"
#include "KroZUnicode.h"
#include "Trash.h"
#include "tOSXFileSpec.h"

namespace {

constexpr ItemCount kBatchReferences = 100;

// The path as the system calls take it (UTF-8); empty when it has no text or cannot convert.
std::string SystemPath(KroZString const& text)
{
    if (text.IsEmpty())
        return std::string();
    const KroZString utf8 = text.Convert(KroZStringTypeDefine::CODEPAGE_UTF8);
    return std::string(static_cast<char const*>(utf8));
}

std::string SystemPath(KroYPathSpecA const& path)
{
    return SystemPath(path.GetFullpathString());
}

KroZString EngineText(std::string const& utf8)
{
    return KroZString(utf8.c_str(), 0x7FFFFFFF, KroZStringTypeDefine::CODEPAGE_UTF8)
        .Convert(KroZString::ms_DefaultCodePage.load());
}

// What the search sees of one catalogue entry.
enum class EntryKind { Skipped, Folder, File };

EntryKind Classify(FSRef const& ref)
{
    const size_t slash = ref.path.find_last_of('/');
    const char first = slash == std::string::npos ? ref.path[0] : ref.path[slash + 1];
    // Hidden items and links are neither listed nor entered.
    if (first == '.')
        return EntryKind::Skipped;
    bool isLink = false;
    bool isFolder = false;
    // An entry that vanished since the listing is no longer an item.
    if (FSIsAliasFile(&ref, &isLink, &isFolder) != kFMNoErr || isLink)
        return EntryKind::Skipped;
    return isFolder ? EntryKind::Folder : EntryKind::File;
}

// Iterates one folder in batches; closes the iterator and frees the batch on every way out.
class FolderWalk {
public:
    explicit FolderWalk(FSRef const& folder) : m_References(kBatchReferences)
    {
        if (FSOpenIterator(&folder, &m_Iterator) != kFMNoErr)
            m_Iterator = nullptr;
    }
    ~FolderWalk()
    {
        if (m_Iterator)
            FSCloseIterator(m_Iterator);
    }
    FolderWalk(FolderWalk const&) = delete;
    FolderWalk& operator=(FolderWalk const&) = delete;

    bool IsOpen() const { return m_Iterator != nullptr; }
    // The next batch into Batch(): true while there may be more; false with Failed() set on an
    // enumeration error (nothing delivered).
    bool Next(ItemCount& count)
    {
        count = 0;
        const OSErr err = FSGetCatalogInfoBulk(m_Iterator, kBatchReferences, &count, m_References.data());
        if (err != kFMNoErr && err != kFMNoMoreItemsErr) {
            m_bFailed = true;
            count = 0;
            return false;
        }
        m_bDone = err == kFMNoMoreItemsErr;
        return true;
    }
    bool IsDone() const { return m_bDone; }
    bool Failed() const { return m_bFailed; }
    FSRef const& At(ItemCount index) const { return m_References[index]; }

private:
    FSIterator m_Iterator = nullptr;
    std::vector<FSRef> m_References;
    bool m_bDone = false;
    bool m_bFailed = false;
};

bool IsCancelled(KroZProgress* progress)
{
    return progress && progress->IsCancel();
}

// The engine's private temporary folder, made on first request and removed at shut-down.
class EngineTemporaryFolder {
public:
    ~EngineTemporaryFolder() { Release(); }

    bool Get(std::string& path)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Path.empty() && FSMakePrivateTemporaryFolder("lumivane", m_Path) != kFMNoErr)
            m_Path.clear();
        path = m_Path;
        return !path.empty();
    }

    void Release()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Path.empty())
            return;
        // Only the folder this process made goes, and links inside it are removed, not followed.
        // Named by reference, so that shut-down converts no text.
        FSRef ref;
        bool isFolder = false;
        if (FSPathMakeRef(m_Path.c_str(), &ref, &isFolder) == kFMNoErr && isFolder)
            tOSXFileSpec(ref).DeleteDirectory(true);
        m_Path.clear();
    }

    static EngineTemporaryFolder& Instance()
    {
        static EngineTemporaryFolder instance;
        return instance;
    }

private:
    std::mutex m_Lock;
    std::string m_Path;  // guarded by m_Lock
};

struct KindDescription {
    int id;
    char const* text;
};

constexpr KindDescription kKindDescriptions[] = {
    {100, "Tiff Image"}, {200, "Tiff Image"}, {210, "Tiff Image"}, {220, "Tiff Image"}, {230, "Tiff Image"},
    {240, "Tiff Image"}, {250, "Tiff Image"}, {260, "Tiff Image"}, {270, "Tiff Image"}, {280, "Tiff Image"},
    {300, "Tiff Image"}, {348, "Tiff Image"}, {400, "Tiff Image"},
    {101, "Jpeg Image"}, {201, "Jpeg Image"}, {211, "Jpeg Image"}, {221, "Jpeg Image"}, {231, "Jpeg Image"},
    {241, "Jpeg Image"}, {251, "Jpeg Image"}, {261, "Jpeg Image"}, {271, "Jpeg Image"}, {281, "Jpeg Image"},
    {301, "Jpeg Image"}, {349, "Jpeg Image"}, {401, "Jpeg Image"}, {610, "Jpeg Image"},
    {102, "Thumbnail Image"},
    {120, "Digital Negative"}, {121, "Digital Negative"},
    {150, "Photoshop Document"},
    {202, "Canon Raw Image"},
    {203, "Canon Raw Tiff Image"},
    {204, "Canon Raw Image Vol.2"},
    {212, "Nikon Raw Image"},
    {213, "Nikon Coolpix Raw Image"},
    {222, "Olympus Raw Image"},
    {232, "Minolta Raw Image"},
    {242, "Vorlan Raw Image"},
    {252, "Fuji Raw Image"},
    {272, "Kodak Raw Image"}, {273, "Kodak Raw Image"},
    {282, "Mamiya Raw Image"},
    {283, "Mamiya Raw(PRV) Image"},
    {302, "Epson Raw Image"},
    {312, "Panasonic Raw Image"}, {313, "Panasonic Raw Image"},
    {314, "Leica Raw Image"},
    {322, "Sony Raw Image"},
    {332, "Sony Raw Image Vol.2"},
    {352, "PhaseOne Raw Tiff Image"},
    {360, "Sigma Raw Image"},
    {370, "Leaf Raw Image"},
    {384, "SAMSUNG Raw Image"},
};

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

// ---- Folder search ----

int KroYPathSpecUtil::SearchFiles(KroZListTemplate<KroYPathSpecA>* files, KroYPathSpecDirA const& folder,
                                       KroYPathSpecFileKind const* kinds, int kindCount, int depth,
                                       KroZListTemplate<KroYPathSpecDirA>* folders, KroZProgress* progress,
                                       SearchFilter filter, void* user, unsigned char, SEARCH_FOLDER_MODE)
{
    if (!files || (kindCount > 0 && !kinds))
        return -1;
    return SearchLevel(files, folder, kinds, kindCount, depth, folders, progress, filter, user, false);
}

int16_t KroYPathSpecUtil::SearchFilesFast(KroZListTemplate<KroYPathSpecA>* files,
                                               KroYPathSpecDirA const& folder, KroYPathSpecFileKind const* kinds,
                                               int kindCount, int depth)
{
    return static_cast<int16_t>(SearchFiles(files, folder, kinds, kindCount, depth, nullptr, nullptr, nullptr,
                                            nullptr, 0, SEARCH_FOLDER_MODE_NONE));
}

int16_t KroYPathSpecUtil::SearchFolders(KroZListTemplate<KroYPathSpecDirA>* folders,
                                             KroYPathSpecDirA const& folder, KroZProgress* progress)
{
    if (!folders)
        return -1;
    return static_cast<int16_t>(
        SearchLevel(nullptr, folder, nullptr, 0, 0, folders, progress, nullptr, nullptr, true));
}

int KroYPathSpecUtil::SearchLevel(KroZListTemplate<KroYPathSpecA>* files, KroYPathSpecDirA const& folder,
                                       KroYPathSpecFileKind const* kinds, int kindCount, int depth,
                                       KroZListTemplate<KroYPathSpecDirA>* folders, KroZProgress* progress,
                                       SearchFilter filter, void* user, bool foldersOnly)
{
    tOSXFileSpec spec(folder.GetOSXFSObject());
    if (!spec.IsDirectory(true) || !spec.IsExistFileOrDirectory())
        return STATUS_SEARCH_EMPTY;
    FSRef ref;
    // A folder that vanished since the test counts as missing.
    if (!spec.GetFSRef(ref))
        return STATUS_SEARCH_EMPTY;
    bool wasLink = false;
    if (FSResolveAliasFile(&ref, nullptr, &wasLink) != kFMNoErr)
        return -1;
    FolderWalk walk(ref);
    if (!walk.IsOpen())
        return -1;
    while (!walk.IsDone() && !IsCancelled(progress)) {
        ItemCount count = 0;
        if (!walk.Next(count))
            break;
        for (ItemCount i = 0; i < count; ++i) {
            FSRef const& item = walk.At(i);
            const EntryKind kind = Classify(item);
            if (kind == EntryKind::Skipped)
                continue;
            const tOSXFileSpec itemSpec(item);
            if (foldersOnly) {
                if (kind == EntryKind::Folder) {
                    KroYPathSpecDirA sub;
                    sub.Set(itemSpec);
                    folders->InsBottom(sub);
                }
                continue;
            }
            if (kind == EntryKind::File) {
                KroYPathSpecA candidate;
                candidate.Set(itemSpec);
                OfferFile(files, candidate, kinds, kindCount, filter, user);
                continue;
            }
            if (depth == 0)
                continue;
            if (depth == -2) {
                KroYPathSpecA candidate;
                candidate.Set(itemSpec);
                if (!filter || filter(candidate, user))
                    files->InsBottom(candidate);
                continue;
            }
            KroYPathSpecDirA sub;
            sub.Set(itemSpec);
            if (folders)
                folders->InsBottom(sub);
            // A sub-folder's own trouble does not end its parent's search.
            SearchLevel(files, sub, kinds, kindCount, depth > 0 ? depth - 1 : depth, folders, progress, filter,
                        user, false);
        }
    }
    if (IsCancelled(progress))
        return STATUS_CANCELLED;
    if (walk.Failed())
        return -1;
    const int found = foldersOnly ? folders->GetNum() : files->GetNum();
    return found == 0 ? STATUS_SEARCH_EMPTY : 0;
}

void KroYPathSpecUtil::OfferFile(KroZListTemplate<KroYPathSpecA>* files, KroYPathSpecA const& candidate,
                                      KroYPathSpecFileKind const* kinds, int kindCount, SearchFilter filter,
                                      void* user)
{
    if (kindCount <= 0) {
        files->InsBottom(candidate);
        return;
    }
    const KroZString extension = candidate.GetKindString();
    for (int i = 0; i < kindCount; ++i) {
        if (stricmp(extension, kinds[i].GetKindString()) != 0)
            continue;
        if (!filter || filter(candidate, user)) {
            files->InsBottom(candidate);
            return;
        }
    }
}

int16_t KroYPathSpecUtil::SearchSameBaseFiles(KroYPathSpecA const& file, KroZListTemplate<KroYPathSpecA>& files)
{
    const KroYPathSpecFile name = static_cast<KroYPathSpecFile>(file);
    const KroYPathSpecDirA folder = static_cast<KroYPathSpecDirA>(file);
    const KroZString baseName = name.GetBaseName();
    FSRef ref;
    if (folder.GetFSRef(ref) == 0)
        return 1;
    FolderWalk walk(ref);
    if (!walk.IsOpen())
        return 1;
    while (!walk.IsDone()) {
        ItemCount count = 0;
        if (!walk.Next(count))
            return 1;
        for (ItemCount i = 0; i < count; ++i) {
            bool isLink = false;
            bool isFolder = false;
            if (FSIsAliasFile(&walk.At(i), &isLink, &isFolder) != kFMNoErr || isFolder)
                continue;
            KroYPathSpecA candidate;
            candidate.Set(tOSXFileSpec(walk.At(i)));
            if (static_cast<KroYPathSpecFile>(candidate).GetBaseName() == baseName)
                files.InsBottom(candidate);
        }
    }
    return 0;
}

// ---- Copy, move and delete ----

int16_t KroYPathSpecUtil::CopyMoveFile(KroYPathSpecA const& source, KroYPathSpecA const& destination,
                                            unsigned char bCopy)
{
    KroYPathSpecDirA folder = static_cast<KroYPathSpecDirA>(destination);
    if (folder.CreateDirectoryRecursive() != 1)
        return -1;
    const std::string from = SystemPath(source);
    const std::string to = SystemPath(destination);
    // The same object under another spelling or through a link would be destroyed by its copy.
    if (from.empty() || to.empty() || FSIsSameObject(from.c_str(), to.c_str()))
        return -1;
    const OSErr err = bCopy ? FSCopyFile(from.c_str(), to.c_str(), false) : FSMoveObject(from.c_str(), to.c_str(), false);
    return err == kFMNoErr ? 0 : -1;
}

int16_t KroYPathSpecUtil::CopyMoveFiles(KroZListTemplate<KroYPathSpecA> const& sources,
                                             KroZListTemplate<KroYPathSpecA> const& destinations, CWnd*, KroZString,
                                             unsigned char bCopy, unsigned char, unsigned char)
{
    int16_t status = 0;
    for (int i = 0; i < sources.GetNum(); ++i) {
        auto const* target = destinations.Get(i);
        status = target ? CopyMoveFile(sources.Get(i)->m_Value, target->m_Value, bCopy) : int16_t(-1);
    }
    return status;
}

int16_t KroYPathSpecUtil::CopyMoveFiles(KroZListTemplate<KroYPathSpecA> const& sources,
                                             KroYPathSpecDirA const& folder, CWnd*, KroZString, unsigned char bCopy)
{
    if (!folder.IsExistDirectory())
        return -1;
    int16_t status = 0;
    for (int i = 0; i < sources.GetNum(); ++i) {
        KroYPathSpecA const& source = sources.Get(i)->m_Value;
        if (!source.IsExist())
            continue;
        const std::string from = SystemPath(source);
        const std::string to = SystemPath(folder + static_cast<KroYPathSpecFile>(source));
        // Items of the same name are replaced, but never an item by itself.
        const bool done = !from.empty() && !to.empty() && !FSIsSameObject(from.c_str(), to.c_str()) &&
                          (bCopy ? FSCopyFile(from.c_str(), to.c_str(), true)
                                 : FSMoveObject(from.c_str(), to.c_str(), true)) == kFMNoErr;
        if (!done)
            status = -1;
    }
    return status;
}

int16_t KroYPathSpecUtil::DeleteFile(KroYPathSpecA const& file)
{
    tOSXFileSpec spec(*file.GetOSXFSObject());
    return spec.DeleteFile() == 0 ? 0 : 1;
}

int16_t KroYPathSpecUtil::DeleteFiles(KroZListTemplate<KroYPathSpecA> const& files, CWnd*, KroZString,
                                           unsigned short flags)
{
    return DeleteFilesInternal(files, (flags & DELETE_FLAG_TO_TRASH) ? 1 : 0);
}

int16_t KroYPathSpecUtil::DeleteFilesInternal(KroZListTemplate<KroYPathSpecA> const& files, unsigned char bRecycle)
{
    for (int i = 0; i < files.GetNum(); ++i) {
        KroYPathSpecA const& file = files.Get(i)->m_Value;
        const KroZString text = file.GetFullpathString();
        if (text.IsEmpty() || text.ReverseFind('/') < 0)
            return -1;
        if (bRecycle) {
            const std::string path = SystemPath(text);
            if (path.empty() || FSMoveToTrash(path.c_str()) != kFMNoErr)
                return -1;
            continue;
        }
        KroYPathSpecDirA asFolder;
        const int16_t deleted = file.Xfer2PathSpecDirA(asFolder) ? asFolder.GetOSXFSObject().DeleteDirectory(true)
                                                                  : tOSXFileSpec(*file.GetOSXFSObject()).DeleteFile();
        if (deleted != 0)
            return -1;
    }
    return 0;
}

int16_t KroYPathSpecUtil::DeleteLocalFile(KroYPathSpecDirA const& folder, unsigned char const& bGoAhead,
                                               unsigned char const& bRemoveFolder)
{
    if (!bGoAhead)
        return -1;
    KroZListTemplate<KroYPathSpecA> files;
    SearchFiles(&files, folder, nullptr, 0, -1, nullptr, nullptr, nullptr, nullptr, 0, SEARCH_FOLDER_MODE_NONE);
    KroZListTemplate<KroYPathSpecA> ignored;
    KroZListTemplate<KroYPathSpecDirA> folders;
    const KroYPathSpecFileKind ini(".ini");
    SearchFiles(&ignored, folder, &ini, 1, -1, &folders, nullptr, nullptr, nullptr, 0, SEARCH_FOLDER_MODE_NONE);
    bool allGone = true;
    for (int i = 0; i < files.GetNum(); ++i)
        allGone = tOSXFileSpec(*files.Get(i)->m_Value.GetOSXFSObject()).DeleteFile() == 0 && allGone;
    // Last listed first: every folder comes after its own sub-folders.
    for (int i = folders.GetNum() - 1; i >= 0; --i) {
        KroYPathSpecDirA sub(folders.Get(i)->m_Value);
        allGone = sub.RemoveDirectory() == 1 && allGone;
    }
    if (!bRemoveFolder)
        return allGone ? 0 : -1;
    KroYPathSpecDirA self(folder);
    return self.RemoveDirectory() == 1 ? 0 : -1;
}

int16_t KroYPathSpecUtil::DeleteUnnecessaryFile(KroYPathSpecDirA const& folder,
                                                     KroZListTemplate<NecessaryFile> const& keep)
{
    KroZListTemplate<KroYPathSpecA> files;
    SearchFiles(&files, folder, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, SEARCH_FOLDER_MODE_NONE);
    for (int i = 0; i < files.GetNum(); ++i) {
        KroYPathSpecA const& file = files.Get(i)->m_Value;
        bool kept = false;
        for (int k = 0; k < keep.GetNum() && !kept; ++k) {
            NecessaryFile const& entry = keep.Get(k)->m_Value;
            if (entry.bFolder)
                continue;
            const KroYPathSpecA named = folder + KroYPathSpecFile(entry.name);
            kept = static_cast<KroYPathSpecDirA>(named) == static_cast<KroYPathSpecDirA>(file) &&
                   static_cast<KroYPathSpecFile>(named) == static_cast<KroYPathSpecFile>(file);
        }
        if (!kept)
            tOSXFileSpec(*file.GetOSXFSObject()).DeleteFile();
    }
    KroZListTemplate<KroYPathSpecA> ignored;
    KroZListTemplate<KroYPathSpecDirA> folders;
    const KroYPathSpecFileKind ini(".ini");
    int16_t status = static_cast<int16_t>(
        SearchFiles(&ignored, folder, &ini, 1, 1, &folders, nullptr, nullptr, nullptr, 0, SEARCH_FOLDER_MODE_NONE));
    for (int i = folders.GetNum() - 1; i >= 0; --i) {
        KroYPathSpecDirA const& sub = folders.Get(i)->m_Value;
        bool kept = false;
        for (int k = 0; k < keep.GetNum() && !kept; ++k) {
            NecessaryFile const& entry = keep.Get(k)->m_Value;
            if (!entry.bFolder)
                continue;
            KroYPathSpecDirR relative;
            relative.Set(entry.name);
            kept = (folder + relative) == sub;
        }
        if (!kept) {
            const unsigned char yes = 1;
            status = DeleteLocalFile(sub, yes, yes);
        }
    }
    return status;
}

int16_t KroYPathSpecUtil::RemoveACL(KroYPathSpecA const& file)
{
    return tOSXFileSpec::RemoveACL(*file.GetOSXFSObject());
}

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

// ---- Creation, queries and special folders ----

int16_t KroYPathSpecUtil::CreateFile(KroYPathSpecA const& path, _CREATE_FILE_FLAG)
{
    tOSXFileSpec spec(*path.GetOSXFSObject());
    if (spec.IsEmpty())
        return kFMDirNotFoundErr;
    return spec.CreateFile();
}

int16_t KroYPathSpecUtil::CreateFileNoClose(KroYPathSpecA const& path, _CREATE_FILE_FLAG, _CREATE_FILE_ATTRIBUTE,
                                                 _CREATE_FILE_FILEFLAG, short& forkRefNum)
{
    tOSXFileSpec spec(*path.GetOSXFSObject());
    spec.CreateFile();
    return spec.OpenFork(fsRdWrPerm, forkRefNum) == 0 ? 0 : -1;
}

int16_t KroYPathSpecUtil::WriteFile(KroYPathSpecA const& path, char const* text)
{
    if (!text)
        return -1;
    const std::string target = SystemPath(path);
    if (target.empty())
        return -1;
    return FSWriteFileAtomically(target.c_str(), text, std::strlen(text)) == kFMNoErr ? 0 : -1;
}

bool KroYPathSpecUtil::IsExistFile(KroYPathSpecA const& path)
{
    return path.GetOSXFSObject()->IsExistFileOrDirectory();
}

bool KroYPathSpecUtil::IsValidFile(KroYPathSpecA const& path)
{
    return IsExistFile(path);
}

bool KroYPathSpecUtil::IsValidDirectory(KroYPathSpecDirA const& folder)
{
    return folder.GetOSXFSObject().IsExistFileOrDirectory();
}

bool KroYPathSpecUtil::IsValidFilePath(KroYPathSpecA const&)
{
    KroZDebug::Assert(0, "KroBasicLibs/KroY.mac/KroYPathSpec", __LINE__,
                      "KroYPathSpecUtil::IsValidFilePath() : There is no coding.", 1);
    return true;
}

bool KroYPathSpecUtil::IsAbsolutePath(char const* text)
{
    return text && text[0] == '/';
}

int KroYPathSpecUtil::CompFilePath(char const* first, char const* second)
{
    return KroZKanji::jstricmp(first, second);
}

int KroYPathSpecUtil::GetFileSize(KroYPathSpecA const& path)
{
    uint64_t length = 0;
    if (path.GetOSXFSObject()->GetLogicalFileLength(length) != 0)
        return -1;
    return static_cast<int>(static_cast<uint32_t>(length));
}

uint64_t KroYPathSpecUtil::GetFileSize64U(KroYPathSpecA const& path)
{
    uint64_t length = 0;
    return path.GetOSXFSObject()->GetLogicalFileLength(length) == 0 ? length : UINT64_MAX;
}

KroZDateTime KroYPathSpecUtil::GetUpdateTime(KroYPathSpecA const& path)
{
    KroZDateTime result;
    DateTimeRec modified;
    if (path.GetOSXFSObject()->GetCreateAndModifyDateTime(nullptr, &modified) == 0)
        result.SetTime(modified.year, modified.month, modified.day, modified.hour, modified.minute, modified.second,
                       KroZDateTime::ISDST_AUTO);
    return result;
}

KroZDateTime KroYPathSpecUtil::GetCreateTime(KroYPathSpecA const&)
{
    return KroZDateTime();
}

int16_t KroYPathSpecUtil::SetFileUpdateTime(KroYPathSpecA const& path)
{
    const std::string target = SystemPath(path);
    return !target.empty() && FSTouchModificationTime(target.c_str()) == kFMNoErr ? 0 : -1;
}

int16_t KroYPathSpecUtil::SetFileUpdateTime(KroZListTemplate<KroYPathSpecA> const&)
{
    return 0;
}

int16_t KroYPathSpecUtil::GetOSTemporaryDirA(KroYPathSpecDirA* folder)
{
    std::string path;
    if (!folder || !EngineTemporaryFolder::Instance().Get(path))
        return -1;
    return folder->Set(EngineText(path));
}

void KroYPathSpecUtil::ReleaseTemporaryFolder()
{
    EngineTemporaryFolder::Instance().Release();
}

int16_t KroYPathSpecUtil::GetTemporaryDirA(KroYPathSpecDirA* folder, char* const* entries)
{
    if (!folder || !entries || !entries[0])
        return -1;
    int16_t status = -1;
    for (char* const* entry = entries; *entry; ++entry) {
        char const* value = nullptr;
        if (KroZString::strnicmp(*entry, "tmp=", 4) == 0)
            value = *entry + 4;
        else if (KroZString::strnicmp(*entry, "temp=", 5) == 0)
            value = *entry + 5;
        if (!value)
            continue;
        status = folder->Set(value);
        if (status == 0)
            return 0;
    }
    return status;
}

int16_t KroYPathSpecUtil::GetCurrentDirectoryA(KroYPathSpecDirA* folder)
{
    std::string path;
    if (!folder || FSGetWorkingFolder(path) != kFMNoErr)
        return -1;
    return folder->Set(EngineText(path));
}

KroZString KroYPathSpecUtil::GetFileKindDescriptionString(_APPFILEKIND_ID id)
{
    for (KindDescription const& entry : kKindDescriptions) {
        if (entry.id == static_cast<int>(id))
            return KroZString(entry.text);
    }
    return KroZString("Unknown");
}
