#pragma once
// Whole-file operations of the engine's file utilities, done in-process over POSIX.
//
// Nothing here replaces an existing item unless asked to: new names are taken with a no-replace
// rename, so a file that appeared in the meantime is kept and the call fails with
// kFMDuplicateNameErr. Asked to replace, the old item is swapped for the new one atomically.
// Files are written under a temporary name beside their destination and renamed into place, so
// nobody ever sees one half written. A temporary name is kFSTemporaryPrefix, the destination's
// name and a dot with six letters or digits; temporaries of that shape that a killed process left
// behind (regular files of this user, older than this process, not locked by a living writer)
// are removed the first time this process writes into their folder.

#include <cstddef>
#include <string>

#include "FileManager.h"

inline constexpr char kFSTemporaryPrefix[] = ".lumivane-partial.";

// Whether two paths lead to one object: both exist and share (device, inode), links followed.
// A missing path is never the same as anything.
bool FSIsSameObject(const char* first, const char* second);

// Copies a regular file (an empty one too).
OSErr FSCopyFile(const char* sourcePath, const char* destinationPath, bool replaceExisting);
// Moves a file or a folder. Across file systems a file is copied, made durable and only then
// unlinked at its source; folders are not moved across.
OSErr FSMoveObject(const char* sourcePath, const char* destinationPath, bool replaceExisting);
// Writes the bytes as the whole content of the file, replacing an existing file atomically.
OSErr FSWriteFileAtomically(const char* path, const void* bytes, size_t count);

// Sets the file's content-modification time to now.
OSErr FSTouchModificationTime(const char* path);
// The process's working folder.
OSErr FSGetWorkingFolder(std::string& path);
// A new folder that only this process knows of, made under the system's temporary folder
// ($TMPDIR, else /tmp) with the given name prefix.
OSErr FSMakePrivateTemporaryFolder(const char* prefix, std::string& path);
// The system's temporary folder ($TMPDIR when it names a folder, else /tmp).
std::string FSSystemTemporaryFolder();
