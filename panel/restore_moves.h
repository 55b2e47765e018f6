// The file work of restoring: whether a target is taken, the folders on the
// way to it, replacing an existing file without ever losing both, and
// merging a deleted folder into an existing one.
#pragma once

// Longest path MoveTree builds (without the terminator).
enum { kTreePathMax = 1023, kMaxPathPrefixes = 255 };

// The answers of the overwrite question.
enum OverwriteAnswer {
  kOverwrite = 0,
  kOverwriteAll = 1,
  kSkip = 2,
  kSkipAll = 3,
  kCancelCommand = 5,
};

// True when a file or folder of that name exists.
bool TargetExists(const char* path);

// Creates the folders above the last component of `path`, outermost first,
// leaving out the first prefix (the drive); existing folders are fine.
// False, creating nothing, when the path has more than kMaxPathPrefixes
// prefixes or is longer than kTreePathMax.
bool CreatePathFolders(const char* path);

// The overwrite question for `path`: title message 42, message 43, the path,
// buttons overwrite / overwrite all / skip / skip all / cancel.
OverwriteAnswer AskOverwrite(const char* path);

// Puts the file `source` in the place of the existing file `target`. The
// existing file is first moved aside in its own folder, then `source` is
// moved in, then the aside copy is deleted; when `source` cannot be moved,
// the existing file is put back. False, with the last error set, when
// `source` did not take the target's place (a folder or a read-only file at
// the target is never replaced).
bool ReplaceExisting(const char* source, const char* target);

// Merges the folder `source` into the folder `target`, item by item: files
// are moved over (asking about existing ones unless a flag answers), folders
// are merged in turn, and each source folder is removed once empty.
// `overwriteAll` and `skipAll` are the command's own flags, shared with every
// nested call. False when the user cancelled.
bool MoveTree(const char* target, const char* source, bool& overwriteAll, bool& skipAll);
