// Code-page decisions and conversions.
#include "recycle/code_pages.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32.h"

namespace {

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

}  // namespace

bool FileApisAnsi() { return AreFileApisANSI() != FALSE; }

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

bool FileTextToShown(const char* text, char* out, size_t size) {
  if (FileApisAnsi()) return ToOemText(text, out, size);
  if (size == 0) return false;
  const size_t n = std::strlen(text);
  if (n + 1 > size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, text, n + 1);
  return true;
}
