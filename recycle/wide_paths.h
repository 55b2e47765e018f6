// Index records whose exact original path only their UTF-16 part holds.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

class sRecycled;

// One such record: where its item lies in the recycle folder (the stored
// name as the listing builds it) and its original path in UTF-16.
struct WideOnlyPath {
  std::string StoredName;
  std::basic_string<WCHAR> Original;
};

// Windows 2000 and later write the short (8.3) form of a path with
// characters outside ASCII into a record's ANSI part and the long path into
// its UTF-16 part only. Where the ANSI code page cannot hold the long path,
// the panel shows the short form; restoring under it would make a new file
// of that short name. Collects, from the index of `folder`, every live
// record whose UTF-16 path differs from the path the panel shows, with the
// stored name its item lies under. Nothing for 280-byte records.
void CollectWideOnlyPaths(const sRecycled& bin, const char* folder,
                          std::vector<WideOnlyPath>& out);
