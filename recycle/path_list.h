// A recycle path list is one text of folder paths; blanks, commas and
// semicolons separate the entries. These helpers keep a list inside a fixed
// buffer without ever cutting an entry in two: a shortened path could name a
// different folder, and every later file operation would act on it.
#pragma once

#include <cstddef>

bool IsPathListSeparator(char c);

// Length of the longest start of `list` that fits a buffer of `size` bytes
// with its terminating zero and ends on an entry boundary (the whole list, or
// a cut just before or just after a separator).
size_t WholeEntriesLength(const char* list, size_t size);

// Copies as many whole entries of `list` as fit into `out` (`size` bytes,
// terminator included). Returns false when something had to be left out.
bool CopyWholeEntries(char* out, size_t size, const char* list);
