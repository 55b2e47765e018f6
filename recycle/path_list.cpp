/*
 * Trims a list of folder paths, separated by blanks, commas or semicolons, so that it fits a
 * buffer and is cut only at an entry boundary.
 */
#include "recycle/path_list.h"

#include <cstring>

bool IsPathListSeparator(char c) { return c == ' ' || c == ',' || c == ';'; }

size_t WholeEntriesLength(const char* list, size_t size) {
  if (size == 0) return 0;
  size_t length = std::strlen(list);
  if (length < size) return length;
  // Walk back from the largest length that fits to the nearest boundary.
  for (size_t cut = size - 1; cut > 0; --cut) {
    if (IsPathListSeparator(list[cut]) || IsPathListSeparator(list[cut - 1]))
      return cut;
  }
  return 0;
}

bool CopyWholeEntries(char* out, size_t size, const char* list) {
  if (size == 0) return false;
  size_t length = WholeEntriesLength(list, size);
  std::memmove(out, list, length);
  out[length] = '\0';
  // True only when the copied length reached the list's terminator.
  return list[length] == '\0';
}
