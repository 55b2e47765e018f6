// Stored names of recycled items and their lookup.
#include "recycle/stored_name.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kTailSize = 600;

bool HasWildcard(const char* s) { return std::strpbrk(s, "*?") != nullptr; }

bool IsAscii(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

}  // namespace

bool ToOemText(const char* ansi, char* out, size_t size) {
  if (size == 0) return false;
  const size_t n = std::strlen(ansi);
  if (IsAscii(ansi, n)) {
    if (n + 1 > size) {
      out[0] = '\0';
      return false;
    }
    std::memcpy(out, ansi, n + 1);
    return true;
  }
  // One character of either code page takes at most two bytes.
  std::vector<char> converted(2 * n + 2, '\0');
  CharToOemA(ansi, converted.data());
  converted.back() = '\0';
  const size_t m = std::strlen(converted.data());
  if (m + 1 > size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, converted.data(), m + 1);
  return true;
}

bool AddBackslash(char* path, size_t size) {
  size_t n = strnlen(path, size);
  if (n >= size) return false;  // not terminated inside its buffer
  if (n > 0 && path[n - 1] == '\\') return true;
  if (n + 2 > size) return false;
  path[n] = '\\';
  path[n + 1] = '\0';
  return true;
}

OriginalPathParts SplitOriginalPath(const char* originalPath) {
  OriginalPathParts parts{0, ""};
  if (originalPath[0] != '\0' && originalPath[1] == ':')
    parts.DriveLetter = originalPath[0];
  const char* last = originalPath;
  for (const char* p = originalPath; *p; ++p)
    if (*p == '\\' || *p == '/' || (*p == ':' && p == originalPath + 1)) last = p + 1;
  const char* dot = std::strrchr(last, '.');
  if (dot) parts.Extension = dot;
  return parts;
}

namespace {

bool BuildFromParts(const char* folder, const OriginalPathParts& parts,
                    int32_t number, bool withExtension, bool fileApisAnsi,
                    char* out, size_t size) {
  if (size == 0) return false;
  out[0] = '\0';

  // The record's part: "d", drive letter, number, extension (ANSI).
  char tail[kTailSize];
  char drive[2] = {0, 0};
  if (parts.DriveLetter) {
    char c = parts.DriveLetter;
    drive[0] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  int n = std::snprintf(tail, sizeof(tail), "d%s%ld%s", drive,
                        static_cast<long>(number),
                        withExtension ? parts.Extension : "");
  if (n < 0 || static_cast<size_t>(n) >= sizeof(tail)) return false;

  // The file calls take OEM text when the host switched them to it.
  char converted[kTailSize];
  const char* suffix = tail;
  if (!fileApisAnsi) {
    if (!ToOemText(tail, converted, sizeof(converted))) return false;
    suffix = converted;
  }

  size_t folderLen = strnlen(folder, size);
  if (folderLen >= size) return false;
  std::memcpy(out, folder, folderLen + 1);
  if (!AddBackslash(out, size)) {
    out[0] = '\0';
    return false;
  }
  size_t used = std::strlen(out);
  size_t suffixLen = std::strlen(suffix);
  if (used + suffixLen + 1 > size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out + used, suffix, suffixLen + 1);
  return true;
}

}  // namespace

bool BuildStoredName(const char* folder, const char* originalPath,
                     int32_t number, bool withExtension, bool fileApisAnsi,
                     char* out, size_t size) {
  return BuildFromParts(folder, SplitOriginalPath(originalPath), number,
                        withExtension, fileApisAnsi, out, size);
}

bool FindStoredItem(const char* folder, const char* originalPath,
                    int32_t number, bool fileApisAnsi,
                    WIN32_FIND_DATAA* found, char* storedName, size_t size) {
  const OriginalPathParts parts = SplitOriginalPath(originalPath);
  const bool blankInExtension = std::strchr(parts.Extension, ' ') != nullptr;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool withExtension = attempt == 0;
    if (!withExtension && !blankInExtension) break;
    if (!BuildFromParts(folder, parts, number, withExtension, fileApisAnsi,
                        storedName, size))
      continue;
    // A record's name is a name, never a pattern.
    if (HasWildcard(storedName + std::strlen(folder))) continue;
    HANDLE h = FindFirstFileA(storedName, found);
    if (h != INVALID_HANDLE_VALUE) {
      FindClose(h);
      return true;
    }
  }
  storedName[0] = '\0';
  return false;
}
