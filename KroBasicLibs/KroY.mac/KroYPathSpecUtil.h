#pragma once
// Static file-system utilities on path specifications, and the record in which a path is
// written into settings text: a tag character, three length characters (length / 256 as a digit
// or capital letter, then two upper-case hexadecimal digits) and that many bytes of text.
//
// The file-system utilities (folder search, file creation and queries, copy, move and delete,
// renaming and free names, the temporary and current folders) are done in-process. Nothing here
// ever replaces an item by accident: new names are taken with no-replace renames, copies are
// written beside their destination and renamed into place, and "the same file" means the same
// (device, inode), however the paths are spelt. Deletes never follow symbolic links. Moving to the Trash fails where there is no Trash; it
// never deletes instead.
//
// No lock of its own; lists are changed under their own locks. Path objects handed in are read
// only (copies are made where a path needs changing).

#include <cstdint>
#include <string>

#include "KroYPathSpecA.h"
#include "KroYPathSpecDirA.h"
#include "KroYPathSpecFileKind.h"
#include "KroZList.h"
#include "KroZString.h"

class CWnd;
class KroZProgress;

class KroYPathSpecUtil {
public:
    enum : int { SERIALIZE_MAX_BYTES = 9215 };  // the largest length whose high part is 'Z'

    // The record, in the text's code page; empty when the text is empty or too long.
    static KroZString CreateSerializeString(unsigned char tag, KroZString& text);

    // One record read from a run of records.
    enum _RECORD_STATUS : int16_t {
        RECORD_OK = 0,
        RECORD_BAD_TAG = 1,   // the tag is not '0' or '1'
        RECORD_OVERRUN = 2,   // the length runs past the end of the text
    };
    struct _RECORD {
        char tag;
        int32_t length;
        char const* payload;
    };
    // Reads the record at *cursor (within the end) and moves *cursor past it on success.
    static _RECORD_STATUS ReadSerializeRecord(char const** cursor, char const* end, _RECORD* record);

    using _APPFILEKIND_ID = KroZPathSpecTypeDefine::_APPFILEKIND_ID;

    // Statuses of the searches and renames.
    enum : int16_t {
        STATUS_SEARCH_EMPTY = 1001,   // folder missing, or nothing found
        STATUS_CANCELLED = 1,
        STATUS_NAME_TAKEN = 1003,     // a rename target exists: nothing was renamed
        STATUS_NO_REFERENCE = -2,
        STATUS_RENAME_REFUSED = -3,
    };

    // Extension case of Rename: 1 upper, 2 lower, anything else as it is.
    enum KROYSPEC_EXT_CASE : int {
        EXT_CASE_KEEP = 0,
        EXT_CASE_UPPER = 1,
        EXT_CASE_LOWER = 2,
    };

    // Bit of the DeleteFiles flags that sends the items to the Trash.
    enum : unsigned short { DELETE_FLAG_TO_TRASH = 0x40 };

    // Parameters that callers still pass and nothing reads.
    enum SEARCH_FOLDER_MODE : int { SEARCH_FOLDER_MODE_NONE = 0 };
    enum _CREATE_FILE_FLAG : int { CREATE_FILE_FLAG_NONE = 0 };
    enum _CREATE_FILE_ATTRIBUTE : int { CREATE_FILE_ATTRIBUTE_NONE = 0 };
    enum _CREATE_FILE_FILEFLAG : int { CREATE_FILE_FILEFLAG_NONE = 0 };
    enum _RENAME_FILE_FILEFLAG : int { RENAME_FILE_FILEFLAG_NONE = 0 };

    // Nonzero takes the candidate.
    using SearchFilter = unsigned char (*)(KroYPathSpecA const& candidate, void* user);

    // One item that DeleteUnnecessaryFile keeps: a name relative to the cleaned folder, naming a
    // sub-folder when bFolder is set.
    struct NecessaryFile {
        KroZString name;
        unsigned char bFolder = 0;
        bool operator==(NecessaryFile const& other) const
        {
            return name == other.name && bFolder == other.bFolder;
        }
    };

    // Folder search. Results are appended; hidden items (names starting with '.') and symbolic
    // links are skipped and never entered. Depth: 0 the folder only, n > 0 n levels down, -2
    // sub-folders offered to the filter as paths, other negatives without limit. Kinds compare
    // extensions without case; a kind count of 0 takes every file without the filter.
    // 0 found, 1 cancelled, 1001 missing folder or empty result, -1 enumeration failed.
    static int SearchFiles(KroZListTemplate<KroYPathSpecA>* files, KroYPathSpecDirA const& folder,
                           KroYPathSpecFileKind const* kinds, int kindCount, int depth,
                           KroZListTemplate<KroYPathSpecDirA>* folders, KroZProgress* progress,
                           SearchFilter filter, void* user, unsigned char reserved, SEARCH_FOLDER_MODE mode);
    static int16_t SearchFilesFast(KroZListTemplate<KroYPathSpecA>* files, KroYPathSpecDirA const& folder,
                                   KroYPathSpecFileKind const* kinds, int kindCount, int depth);
    // The immediate sub-folders, with the same skip rule and statuses.
    static int16_t SearchFolders(KroZListTemplate<KroYPathSpecDirA>* folders, KroYPathSpecDirA const& folder,
                                 KroZProgress* progress);
    // Every file beside the given one with its base name (case-sensitive), itself included:
    // 0, or 1 when the folder could not be listed.
    static int16_t SearchSameBaseFiles(KroYPathSpecA const& file, KroZListTemplate<KroYPathSpecA>& files);

    // Copy (bCopy set) or move a file to a full destination path, making the destination's
    // folder chain first. An existing destination, or one that is the source itself (through a
    // link or another spelling), is refused: -1; 0 when done.
    static int16_t CopyMoveFile(KroYPathSpecA const& source, KroYPathSpecA const& destination, unsigned char bCopy);
    // Pairs by index; the status of the last pair (0 for no pairs). A pair without a
    // destination fails.
    static int16_t CopyMoveFiles(KroZListTemplate<KroYPathSpecA> const& sources,
                                 KroZListTemplate<KroYPathSpecA> const& destinations, CWnd* window,
                                 KroZString title, unsigned char bCopy, unsigned char unused1,
                                 unsigned char unused2);
    // Into a folder under the same names, replacing items of those names (atomically, and never
    // an item by itself). Missing sources are skipped; -1 when an existing source failed.
    static int16_t CopyMoveFiles(KroZListTemplate<KroYPathSpecA> const& sources, KroYPathSpecDirA const& folder,
                                 CWnd* window, KroZString title, unsigned char bCopy);
    // 0 deleted, 1 not (missing, a folder, or refused).
    static int16_t DeleteFile(KroYPathSpecA const& file);
    // Flag 0x40 moves the items to the Trash, else they are deleted: 0, or -1 at the first
    // failure (later items untouched).
    static int16_t DeleteFiles(KroZListTemplate<KroYPathSpecA> const& files, CWnd* window, KroZString title,
                               unsigned short flags);
    static int16_t DeleteFilesInternal(KroZListTemplate<KroYPathSpecA> const& files, unsigned char bRecycle);
    // Empties a folder tree (hidden items and links stay, and so do the folders holding them);
    // with bRemoveFolder also removes the folder: 0 removed, -1 not. Without it: 0 when every
    // listed item went, else -1. A go-ahead of 0 changes nothing: -1.
    static int16_t DeleteLocalFile(KroYPathSpecDirA const& folder, unsigned char const& bGoAhead,
                                   unsigned char const& bRemoveFolder);
    // Deletes the folder's files and sub-folders that the keep list does not name.
    static int16_t DeleteUnnecessaryFile(KroYPathSpecDirA const& folder,
                                         KroZListTemplate<NecessaryFile> const& keep);
    // Access-control lists are not kept on this platform: -1.
    static int16_t RemoveACL(KroYPathSpecA const& file);

    // Gives the file and every same-base file beside it the new base name, changing extension
    // case as asked. The targets are checked first exactly as they will be named: 1003 and
    // nothing renamed when one exists. 1 when the folder cannot be listed, -2 / -3 when a rename
    // fails (files renamed before stay renamed).
    static int16_t Rename(KroYPathSpecA file, char const* newBaseName, int extensionCase);
    // Renames in place to the target's leaf name, never over an existing item: 0, -2, -3.
    static int16_t RenameFile(KroYPathSpecA const& file, KroYPathSpecA const& target, _RENAME_FILE_FILEFLAG unused);
    // base + extension when free, else "base (n)extension" from n = 2; a limit of 0 tries only
    // the first, a positive one that many numbers more, a negative one without limit. Empty
    // when none is free.
    static KroZString SearchNewName(KroZString base, KroZString extension, int limit);
    // The same search on strings of the system, with the base taken as it is (no back-slash
    // conversion). A new string the caller releases, empty when none is free; null for a missing
    // base or extension.
    static CFStringRef SearchNewName(CFStringRef base, CFStringRef extension, int limit);
    static KroYPathSpecA SearchNewPath(KroYPathSpecA const& path);
    // The thumbnail companion: the same name with the extension "thm".
    static KroYPathSpecA MakeTHM(KroYPathSpecA const& path);

    // Creates an empty file: 0, or the failed creation's status.
    static int16_t CreateFile(KroYPathSpecA const& path, _CREATE_FILE_FLAG unused);
    // Creates the file when missing and opens it for reading and writing; the caller closes the
    // fork. 0 opened, -1 not.
    static int16_t CreateFileNoClose(KroYPathSpecA const& path, _CREATE_FILE_FLAG unused1,
                                     _CREATE_FILE_ATTRIBUTE unused2, _CREATE_FILE_FILEFLAG unused3, short& forkRefNum);
    // The text, without terminator, as the whole file; an existing file is replaced atomically.
    // 0, or -1 (null text, or the write failed: the old file is intact).
    static int16_t WriteFile(KroYPathSpecA const& path, char const* text);
    static bool IsExistFile(KroYPathSpecA const& path);
    static bool IsValidFile(KroYPathSpecA const& path);
    static bool IsValidDirectory(KroYPathSpecDirA const& folder);
    static bool IsValidFilePath(KroYPathSpecA const& path);
    static bool IsAbsolutePath(char const* text);
    // 0 when equal without regard to letter case; two-byte characters compare exactly. The
    // largest int when either text is null.
    static int CompFilePath(char const* first, char const* second);
    // The low 32 bits of the length; -1 on failure.
    static int GetFileSize(KroYPathSpecA const& path);
    // All bits set on failure.
    static uint64_t GetFileSize64U(KroYPathSpecA const& path);
    // Content-modification time; unset when it cannot be read.
    static KroZDateTime GetUpdateTime(KroYPathSpecA const& path);
    static KroZDateTime GetCreateTime(KroYPathSpecA const& path);
    // Content-modification time set to now: 0, -1.
    static int16_t SetFileUpdateTime(KroYPathSpecA const& path);
    // The list form changes nothing: 0.
    static int16_t SetFileUpdateTime(KroZListTemplate<KroYPathSpecA> const& paths);
    // The engine's own temporary folder, made private (mkdtemp) on first use and removed with
    // what it holds at shut-down (ReleaseTemporaryFolder); -1 for a null folder or when it
    // cannot be made.
    static int16_t GetOSTemporaryDirA(KroYPathSpecDirA* folder);
    // Removes the engine's temporary folder, and nothing else, when one was made.
    static void ReleaseTemporaryFolder();
    // From the first "tmp=" or "temp=" entry (any case) of a null-terminated block.
    static int16_t GetTemporaryDirA(KroYPathSpecDirA* folder, char* const* entries);
    // The process's working folder: the setting's status, -1 when it cannot be read.
    static int16_t GetCurrentDirectoryA(KroYPathSpecDirA* folder);
    static KroZString GetFileKindDescriptionString(_APPFILEKIND_ID id);

private:
    // The path as the system calls take it (UTF-8); empty when it has no text or cannot convert.
    static std::string SystemPath(KroZString const& text);
    static std::string SystemPath(KroYPathSpecA const& path);
    static int SearchLevel(KroZListTemplate<KroYPathSpecA>* files, KroYPathSpecDirA const& folder,
                           KroYPathSpecFileKind const* kinds, int kindCount, int depth,
                           KroZListTemplate<KroYPathSpecDirA>* folders, KroZProgress* progress,
                           SearchFilter filter, void* user, bool foldersOnly);
    static void OfferFile(KroZListTemplate<KroYPathSpecA>* files, KroYPathSpecA const& candidate,
                          KroYPathSpecFileKind const* kinds, int kindCount, SearchFilter filter, void* user);
};
