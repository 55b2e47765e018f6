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

// Code pages whose characters take two bytes: their texts go through the
// system's conversions whole.
bool IsDoubleByte(UINT codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         codePage == 1361;
}

// Conversions of the machine's single-byte code pages, one character at a
// time through tables made once from the system's own conversion of each
// character: a listing converts a path or two per record, and the system's
// calls do far more work per text than a table lookup. Made again when the
// code pages are not those the tables were made for.
class SingleByteTables {
 public:
  // The tables of the current code pages; null when either is double-byte.
  static const SingleByteTables* Current() {
    static SingleByteTables tables;
    const UINT ansi = GetACP(), oem = GetOEMCP();
    if (IsDoubleByte(ansi) || IsDoubleByte(oem)) return nullptr;
    if (!tables.Made || tables.Ansi != ansi || tables.Oem != oem) tables.Make(ansi, oem);
    return &tables;
  }

  // ANSI byte to OEM byte, as CharToOemA converts it.
  unsigned char OemOfAnsi[256];
  // UTF-16 character to the ANSI byte that converts back to it; 0 when
  // there is none (lost, or only a look-alike).
  unsigned char AnsiOfWide[65536];

 private:
  void Make(UINT ansi, UINT oem) {
    std::memset(AnsiOfWide, 0, sizeof(AnsiOfWide));
    for (int c = 0; c < 0x80; ++c) {
      OemOfAnsi[c] = static_cast<unsigned char>(c);
      AnsiOfWide[c] = static_cast<unsigned char>(c);
    }
    for (int c = 0x80; c < 0x100; ++c) {
      char in[2] = {static_cast<char>(c), 0};
      char out[4] = {0, 0, 0, 0};
      CharToOemA(in, out);
      OemOfAnsi[c] = static_cast<unsigned char>(out[0]);

      WCHAR wide[2] = {0, 0};
      if (MultiByteToWideChar(CP_ACP, 0, in, 1, wide, 2) != 1 || wide[0] == 0) continue;
      char back[4] = {0, 0, 0, 0};
      BOOL lossy = FALSE;
      if (WideCharToMultiByte(CP_ACP, 0, wide, 1, back, static_cast<int>(sizeof(back)), nullptr,
                              &lossy) == 1 &&
          !lossy && static_cast<unsigned char>(back[0]) == c)
        AnsiOfWide[wide[0]] = static_cast<unsigned char>(c);
    }
    AnsiOfWide[0] = 0;
    Ansi = ansi;
    Oem = oem;
    Made = true;
  }

  UINT Ansi = 0, Oem = 0;
  bool Made = false;
};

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
  if (const SingleByteTables* tables = SingleByteTables::Current()) {
    if (n + 1 > size) {
      out[0] = '\0';
      return false;
    }
    for (size_t i = 0; i <= n; ++i)
      out[i] = static_cast<char>(tables->OemOfAnsi[static_cast<unsigned char>(ansi[i])]);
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

bool WideToAnsiExact(const WCHAR* wide, int length, char* out, size_t size) {
  if (size == 0) return false;
  out[0] = '\0';
  if (length <= 0) return false;
  if (const SingleByteTables* tables = SingleByteTables::Current()) {
    if (static_cast<size_t>(length) + 1 > size) return false;
    for (int i = 0; i < length; ++i) {
      const unsigned char c = tables->AnsiOfWide[wide[i]];
      if (c == 0) {
        out[0] = '\0';
        return false;
      }
      out[i] = static_cast<char>(c);
    }
    out[length] = '\0';
    return true;
  }
  // Double-byte code pages: the system converts the whole text, and it
  // counts only when it converts back to the same UTF-16.
  std::vector<char> converted(static_cast<size_t>(length) * 4 + 4);
  BOOL lossy = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, 0, wide, length, converted.data(),
                                    static_cast<int>(converted.size()), nullptr, &lossy);
  if (n <= 0 || lossy || static_cast<size_t>(n) + 1 > size) return false;
  if (std::memchr(converted.data(), '\0', static_cast<size_t>(n))) return false;
  std::vector<WCHAR> back(static_cast<size_t>(length) + 1);
  const int m = MultiByteToWideChar(CP_ACP, 0, converted.data(), n, back.data(), length + 1);
  if (m != length || std::memcmp(back.data(), wide, sizeof(WCHAR) * static_cast<size_t>(length)) != 0)
    return false;
  std::memcpy(out, converted.data(), static_cast<size_t>(n));
  out[n] = '\0';
  return true;
}
