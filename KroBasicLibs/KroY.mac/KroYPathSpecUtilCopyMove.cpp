#include "KroYPathSpecUtil.h"

#include "FileManager.h"
#include "FileTransfer.h"
#include "Trash.h"
#include "tOSXFileSpec.h"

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
