// Stored names of recycled items and their lookup.
#include "recycle/stored_name.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kTailSize = 600;

bool HasWildcard(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (s[i] == '*' || s[i] == '?') return true;
  return false;
}

// Eight bytes at a time: names and paths are read once per record.
bool IsAscii(const char* s, size_t n) {
  uint64_t seen = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, s + i, 8);
    seen |= word;
  }
  for (; i < n; ++i) seen |= static_cast<unsigned char>(s[i]);
  return (seen & 0x8080808080808080ull) == 0;
}

// Writes `number` in decimal at `out` (at least 11 bytes); its length.
size_t DecimalText(int32_t number, char* out) {
  char digits[10];
  size_t count = 0;
  uint32_t value = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  size_t n = 0;
  if (number < 0) out[n++] = '-';
  while (count) out[n++] = digits[--count];
  return n;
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
  // One character of either code page takes at most two bytes. Names and
  // paths fit the buffer on the stack; longer text gets one from the heap.
  char local[1024];
  std::vector<char> heap;
  const size_t room = 2 * n + 2;
  char* converted = local;
  if (room > sizeof(local)) {
    heap.resize(room);
    converted = heap.data();
  }
  std::memset(converted, 0, room);
  CharToOemA(ansi, converted);
  converted[room - 1] = '\0';
  const size_t m = std::strlen(converted);
  if (m + 1 > size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, converted, m + 1);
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
  const size_t n = std::strlen(originalPath);
  if (n >= 2 && originalPath[1] == ':') parts.DriveLetter = originalPath[0];
  // Back from the end to the start of the last component; the first dot met
  // on the way is the extension's.
  const char* dot = nullptr;
  for (size_t i = n; i > 0; --i) {
    const char c = originalPath[i - 1];
    if (c == '\\' || c == '/' || (c == ':' && i == 2)) break;
    if (c == '.' && !dot) dot = originalPath + i - 1;
  }
  if (dot) parts.Extension = dot;
  return parts;
}

namespace {

// The record's part of a stored name ("d", drive letter, number, extension)
// into `out` (kTailSize bytes), in the code page of the file calls; its
// length, or false when it does not fit.
bool BuildSuffix(const OriginalPathParts& parts, int32_t number, bool withExtension,
                 bool fileApisAnsi, char* out, size_t& length) {
  const char* extension = withExtension ? parts.Extension : "";
  const size_t extensionLength = std::strlen(extension);
  char tail[kTailSize];
  size_t n = 0;
  tail[n++] = 'd';
  if (parts.DriveLetter) {
    const char c = parts.DriveLetter;
    tail[n++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  char digits[12];
  const size_t digitCount = DecimalText(number, digits);
  if (n + digitCount + extensionLength >= sizeof(tail)) return false;
  std::memcpy(tail + n, digits, digitCount);
  n += digitCount;
  std::memcpy(tail + n, extension, extensionLength);
  n += extensionLength;
  tail[n] = '\0';

  // The file calls take OEM text when the host switched them to it; ASCII
  // reads the same in both.
  if (fileApisAnsi || IsAscii(tail, n)) {
    std::memcpy(out, tail, n + 1);
    length = n;
    return true;
  }
  if (!ToOemText(tail, out, kTailSize)) return false;
  length = std::strlen(out);
  return true;
}

// Folder, "\" unless the folder ends in one, then `suffix`, into `out`;
// false, with `out` empty, when that does not fit `size` bytes.
bool JoinStoredName(const char* folder, const char* suffix, size_t suffixLength,
                    char* out, size_t size) {
  if (size == 0) return false;
  const size_t folderLength = strnlen(folder, size);
  const bool separator = folderLength == 0 || folder[folderLength - 1] != '\\';
  const size_t total = folderLength + (separator ? 1 : 0) + suffixLength;
  if (folderLength >= size || total + 1 > size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, folder, folderLength);
  size_t used = folderLength;
  if (separator) out[used++] = '\\';
  std::memcpy(out + used, suffix, suffixLength + 1);
  return true;
}

bool BuildFromParts(const char* folder, const OriginalPathParts& parts,
                    int32_t number, bool withExtension, bool fileApisAnsi,
                    char* out, size_t size) {
  if (size == 0) return false;
  char suffix[kTailSize];
  size_t suffixLength = 0;
  if (!BuildSuffix(parts, number, withExtension, fileApisAnsi, suffix, suffixLength)) {
    out[0] = '\0';
    return false;
  }
  return JoinStoredName(folder, suffix, suffixLength, out, size);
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
    char suffix[kTailSize];
    size_t suffixLength = 0;
    if (!BuildSuffix(parts, number, withExtension, fileApisAnsi, suffix, suffixLength))
      continue;
    // A record's name is a name, never a pattern.
    if (HasWildcard(suffix, suffixLength)) continue;
    if (!JoinStoredName(folder, suffix, suffixLength, storedName, size)) continue;
    HANDLE h = FindFirstFileA(storedName, found);
    if (h != INVALID_HANDLE_VALUE) {
      FindClose(h);
      return true;
    }
  }
  storedName[0] = '\0';
  return false;
}
