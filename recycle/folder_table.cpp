// The recycle folder table.
#include "recycle/folder_table.h"

#include <cstring>

#include "recycle/path_list.h"

RecycleFolderTable Folders;

// Counts runs of non-separators, each starting where a non-separator follows a separator or the
// start: ";;C:\RECYCLED,,D:\RECYCLED" gives 2. A null list counts as empty.
int CountRecycledPaths(const char* list) {
  int count = 0;
  bool inEntry = false;
  for (const char* p = list ? list : ""; *p; ++p) {
    bool separator = IsPathListSeparator(*p);
    if (!separator && !inEntry) ++count;
    inEntry = !separator;
  }
  Folders.Count = count;
  return count;
}

bool SplitRecycledPaths(const char* list) {
  if (!Folders.Paths || !Folders.Stamps || !list) return false;
  int index = 0;
  const char* p = list;
  // Never fills more than Slots entries; a zero length means only separators were left.
  while (*p && index < Folders.Slots) {
    while (*p && IsPathListSeparator(*p)) ++p;
    const char* start = p;
    while (*p && !IsPathListSeparator(*p)) ++p;
    size_t length = static_cast<size_t>(p - start);
    if (length == 0) break;
    char* path = new char[length + 1];
    std::memcpy(path, start, length);
    path[length] = '\0';
    Folders.Paths[index] = path;
    Folders.Stamps[index] = new FILETIME();
    ++index;
  }
  return true;
}

void BuildRecycleFolders(const char* list) {
  ReleaseRecycleFolders();
  int count = CountRecycledPaths(list);
  if (count > 0) {
    // Each array is held by the table as soon as it exists, so that a
    // shortage of memory half-way leaves nothing the release would miss.
    Folders.Paths = new char*[static_cast<size_t>(count)]();
    Folders.Stamps = new FILETIME*[static_cast<size_t>(count)]();
    Folders.Slots = count;
  }
  // With a count of zero the arrays stay null and the split returns false, leaving an empty table.
  SplitRecycledPaths(list);
}

// Goes by Slots, since Count may since have been rewritten by another count; unfilled slots are
// null. A second call finds null arrays and only zeroes the counts.
void ReleaseRecycleFolders() {
  if (Folders.Paths) {
    for (int i = 0; i < Folders.Slots; ++i) delete[] Folders.Paths[i];
    delete[] Folders.Paths;
  }
  if (Folders.Stamps) {
    for (int i = 0; i < Folders.Slots; ++i) delete Folders.Stamps[i];
    delete[] Folders.Stamps;
  }
  Folders.Paths = nullptr;
  Folders.Stamps = nullptr;
  Folders.Count = 0;
  Folders.Slots = 0;
}
