#include "KroYPathSpecUtil.h"

#include <vector>

#include "FileManager.h"
#include "KroYWinFunctions.h"
#include "KroZProgress.h"
#include "tOSXFileSpec.h"

namespace {

constexpr ItemCount kBatchReferences = 100;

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
