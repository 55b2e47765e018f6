// Emptying and tidying the recycle folders: the sweep that deletes stored
// items a folder no longer needs, the removal of a stored folder's tree, and
// the shell's own emptying of the Recycle Bin.
#pragma once

#include <string>
#include <unordered_set>

#include "platform/win32.h"

class sRecycled;

// True when `name` (one directory entry, no folder part) has the shape of a
// stored name: "D", a drive letter, a decimal record number, then nothing or
// an extension (a dot and no further dot). Letter case does not count.
bool IsStoredNameShape(const char* name);

// True when the folder holds an index (INFO2 or INFO) or its backup: only
// such a folder is a recycle folder whose stored items may be swept.
bool HoldsIndex(const char* folderPath);

// Stored names a sweep leaves in place, as KeepKey makes them.
typedef std::unordered_set<std::string> KeepList;
// The form a name is compared in: ASCII letters in upper case, every byte
// outside ASCII the same stand-in, so that a name kept by a record is never
// told apart from its entry by the case of a letter outside ASCII.
std::string KeepKey(const char* name);

// The stored names of every record of the folder's index as it is now (both
// forms of a name whose extension holds a blank). True with an empty list
// when the folder has no index; false when the index is there but could not
// be read whole: then nothing is known to be unnamed.
bool ReadKeepList(const sRecycled& bin, const char* folderPath, KeepList& keep);

// Deletes, directly inside the recycle folder, every entry with the shape of
// a stored name that the keep list does not name; a folder with its tree
// (RemoveTree), a link as itself. A folder without an index or backup is
// left alone. Deletions that fail are passed over. Always returns true.
bool SweepFolder(const char* folderPath, const KeepList& keep);

// Deletes everything below the folder, then the folder. A junction or
// symbolic link met on the way is removed itself, never what it points at.
// The first failure ends the removal (the tree stays partly removed) and
// gives false; true when the folder is gone. Read-only files are not made
// writable first: they stay, and so does their folder.
bool RemoveTree(const char* path);

// The shell's "empty" command of the Recycle Bin folder, through the
// folder's context menu; true when every shell call reported success.
bool EmptyByShell();

// Emptying by hand: every recycle folder of the table swept clean and its
// index brought into line (which removes it), then the shell told through
// `notify` (SHEmptyRecycleBinA, silently, all drives) when it is present.
// The caller empties the panel's list.
typedef HRESULT(WINAPI* EmptyNotifyFn)(HWND, LPCSTR, DWORD);
void EmptyByHand(sRecycled& bin, EmptyNotifyFn notify);

// Tidying: for every recycle folder of the table, the index loses the
// records whose stored item is gone, then the folder loses the stored items
// that no remaining record names. A folder whose index could not be read
// whole keeps every stored item.
void TidyBin(sRecycled& bin);
