// Stored names of recycled items and their lookup.
#include "recycle/stored_name.h"

#include <cstdint>
#include <cstring>

#include "recycle/code_pages.h"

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
  if (originalPath[0] != '\0' && originalPath[1] == ':') parts.DriveLetter = originalPath[0];
  // Back from the end to the start of the last component, which begins after
  // the last "\" or "/", or after the colon of a drive; the first dot met on
  // the way is the extension's.
  const size_t start = parts.DriveLetter ? 2 : 0;
  const char* dot = nullptr;
  for (size_t i = std::strlen(originalPath); i > start; --i) {
    const char c = originalPath[i - 1];
    if (c == '\\' || c == '/') break;
    if (c == '.' && !dot) dot = originalPath + i - 1;
  }
  if (dot) parts.Extension = dot;
  return parts;
}

namespace {

// Writes `folder` and "\" unless it ends in one at `out`; its length, or
// false when that leaves no room for more in `size` bytes.
bool WritePrefix(const char* folder, char* out, size_t size, size_t& length) {
  size_t n = strnlen(folder, size);
  if (n >= size) return false;
  const bool separator = n == 0 || folder[n - 1] != '\\';
  if (n + (separator ? 1 : 0) + 1 > size) return false;
  std::memcpy(out, folder, n);
  if (separator) out[n++] = '\\';
  length = n;
  return true;
}

// Writes the record's part of a stored name ("d", the drive letter in lower
// case, the number and, when asked, the extension) at `out`, which has
// `room` bytes, in the code page of the file calls; its length, or false
// when it does not fit. A part of kTailSize bytes or more never does.
bool WriteSuffix(const OriginalPathParts& parts, int32_t number, bool withExtension,
                 bool fileApisAnsi, char* out, size_t room, size_t& length) {
  const char* extension = withExtension ? parts.Extension : "";
  const size_t extensionLength = std::strlen(extension);
  char head[16];  // "d", drive letter, number
  size_t n = 0;
  head[n++] = 'd';
  const char drive = parts.DriveLetter;
  if (drive) head[n++] = (drive >= 'A' && drive <= 'Z') ? static_cast<char>(drive - 'A' + 'a') : drive;
  n += DecimalText(number, head + n);
  const size_t total = n + extensionLength;
  if (total >= kTailSize) return false;

  // The file calls take OEM text when the host switched them to it; ASCII
  // reads the same in both.
  if (fileApisAnsi || (static_cast<unsigned char>(drive) < 0x80 &&
                       IsAscii(extension, extensionLength))) {
    if (total + 1 > room) return false;
    std::memcpy(out, head, n);
    std::memcpy(out + n, extension, extensionLength + 1);
    length = total;
    return true;
  }
  char tail[kTailSize];
  std::memcpy(tail, head, n);
  std::memcpy(tail + n, extension, extensionLength + 1);
  char converted[kTailSize];
  if (!ToOemText(tail, converted, sizeof(converted))) return false;
  const size_t m = std::strlen(converted);
  if (m + 1 > room) return false;
  std::memcpy(out, converted, m + 1);
  length = m;
  return true;
}

}  // namespace

bool BuildStoredName(const char* folder, const char* originalPath,
                     int32_t number, bool withExtension, bool fileApisAnsi,
                     char* out, size_t size) {
  if (size == 0) return false;
  size_t prefix = 0, suffix = 0;
  if (!WritePrefix(folder, out, size, prefix) ||
      !WriteSuffix(SplitOriginalPath(originalPath), number, withExtension, fileApisAnsi,
                   out + prefix, size - prefix, suffix)) {
    out[0] = '\0';
    return false;
  }
  return true;
}

bool FindStoredItem(const char* folder, const char* originalPath,
                    int32_t number, bool fileApisAnsi,
                    WIN32_FIND_DATAA* found, char* storedName, size_t size) {
  if (size == 0) return false;
  // The folder part is the same for both names tried.
  size_t prefix = 0;
  if (!WritePrefix(folder, storedName, size, prefix)) {
    storedName[0] = '\0';
    return false;
  }
  const OriginalPathParts parts = SplitOriginalPath(originalPath);
  const bool blankInExtension = std::strchr(parts.Extension, ' ') != nullptr;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool withExtension = attempt == 0;
    if (!withExtension && !blankInExtension) break;
    char* suffix = storedName + prefix;
    size_t suffixLength = 0;
    if (!WriteSuffix(parts, number, withExtension, fileApisAnsi, suffix, size - prefix,
                     suffixLength))
      continue;
    // A record's name is a name, never a pattern.
    if (HasWildcard(suffix, suffixLength)) continue;
    HANDLE h = FindFirstFileA(storedName, found);
    if (h != INVALID_HANDLE_VALUE) {
      FindClose(h);
      return true;
    }
  }
  storedName[0] = '\0';
  return false;
}
