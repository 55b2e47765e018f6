// Where a recycle folder keeps the item an index record describes: the name
// built from the record's original path and number, and the lookup that
// finds the item on disk under that name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

// Appends "\" unless the path already ends in one; an empty path becomes
// "\". Returns false and leaves the path unchanged when the buffer of `size`
// bytes has no room for it.
bool AddBackslash(char* path, size_t size);

// The pieces of an original path that name its stored item: the drive letter
// (0 when the path has no drive part) and the extension (from the last dot
// of the last component, dot included; empty when there is none).
struct OriginalPathParts {
  char DriveLetter;
  const char* Extension;  // points into the original path
};
OriginalPathParts SplitOriginalPath(const char* originalPath);

// Builds the stored name: folder, "\" unless the folder ends in one, "d",
// the drive letter in lower case, the record number in decimal and, when
// `withExtension`, the extension. The part taken from the record is written
// in the code page of the file calls (`fileApisAnsi` false: OEM), since the
// name is meant for them. Returns false, with `out` empty, when the name does
// not fit `size` bytes: such a name is never used for a file call.
bool BuildStoredName(const char* folder, const char* originalPath,
                     int32_t number, bool withExtension, bool fileApisAnsi,
                     char* out, size_t size);

// Looks the stored item of a record up in its recycle folder. The described
// name is tried first; when nothing is there and the extension holds a blank,
// the name without extension is tried too, since the shell does not count a
// "extension" with a blank in it ("IE 5.5 SP2 Full" is kept as "Dc12").
// On success `found` holds the item's directory entry and `storedName` the
// name it was found under (in the code page of the file calls).
bool FindStoredItem(const char* folder, const char* originalPath,
                    int32_t number, bool fileApisAnsi,
                    WIN32_FIND_DATAA* found, char* storedName, size_t size);
