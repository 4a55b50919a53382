#pragma once
// Moving items to the user's Trash, in the freedesktop.org layout: the item goes into the
// Trash's "files" folder and a "<name>.trashinfo" record in its "info" folder keeps where it came
// from and when it was trashed.
//
// The Trash must lie on the item's own file system, so that trashing is a rename: the home Trash
// ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash; made when missing), else an existing
// $topdir/.Trash/$uid (a sticky, non-link .Trash) or $topdir/.Trash-$uid of the item's mount.
// Where there is none the call fails and the item stays: trashing never deletes instead.

#include <string>

#include "FileManager.h"

// 0 when the item is in the Trash; kFMDirNotFoundErr when no Trash serves its file system.
OSErr FSMoveToTrash(const char* path);
// The Trash folder that would take the item; false when there is none.
bool FSFindTrashFor(const char* path, std::string& trash);
