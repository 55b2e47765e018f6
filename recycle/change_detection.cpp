// The change check of one recycle folder's index.
#include "recycle/change_detection.h"

#include <cstdio>

#include "host/recycled_panel.h"
#include "recycle/index_layout.h"
#include "settings/buffer_sizes.h"

bool ChangeCheckIndexName(const char* folderPath, bool useInfo2, char* out,
                          size_t size) {
  // The folder path is taken as it is: the file system ignores letter case,
  // and upper-casing bytes would damage double-byte names.
  int n = std::snprintf(out, size, "%s%s", folderPath, IndexFileName(useInfo2));
  return n >= 0 && static_cast<size_t>(n) < size;
}

bool sRecycled::IndexChanged(const char* folderPath, FILETIME* stamp) {
  char name[kPathTextSize + 8];
  WIN32_FIND_DATAA found;
  HANDLE h = INVALID_HANDLE_VALUE;
  if (ChangeCheckIndexName(folderPath, UseInfo2, name, sizeof(name)))
    h = FindFirstFileA(name, &found);
  if (h == INVALID_HANDLE_VALUE) {
    // A vanished index is not a change; its return will be.
    stamp->dwLowDateTime = 0;
    stamp->dwHighDateTime = 0;
    return false;
  }
  FindClose(h);
  if (CompareFileTime(&found.ftLastWriteTime, stamp) == 0) return false;
  *stamp = found.ftLastWriteTime;
  return true;
}
