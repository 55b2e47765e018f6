// Windows' best fit: the byte a single-byte code page gives a character it
// lacks but has a look-alike for (Ó -> 'O' in 437, « -> '<' in 866), where
// WideCharToMultiByte without WC_NO_BEST_FIT_CHARS (and so CharToOemA) takes
// it instead of the default character and does not report a default
// character as used. The tables (best_fit_tables.cpp) are measured; see
// wine/best-fit/measure.sh.
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/win32.h"

namespace emu::detail {

struct BestFit {
  char16_t wide;
  unsigned char byte;
};

struct BestFitPage {
  UINT codePage;
  const BestFit* entries;  // sorted by character
  size_t count;
  const char16_t* toUnicode;  // MultiByteToWideChar of the bytes 0x80..0xFF
};

// CharToOemA and OemToCharA of the bytes 0x80..0xFF, as measured.
struct CharOemTable {
  UINT ansi, oem;
  const unsigned char* charToOem;
  const unsigned char* oemToChar;
};

extern const BestFitPage kBestFitPages[];
extern const size_t kBestFitPageCount;
extern const CharOemTable kCharOemTables[];
extern const size_t kCharOemTableCount;

// The best-fit byte of `c` in the page `cp`; false where the page has none.
inline bool BestFitByte(UINT cp, char32_t c, unsigned char& byte) {
  for (size_t i = 0; i < kBestFitPageCount; ++i) {
    const BestFitPage& page = kBestFitPages[i];
    if (page.codePage != cp) continue;
    const BestFit* end = page.entries + page.count;
    const BestFit* it = std::lower_bound(
        page.entries, end, c, [](const BestFit& e, char32_t v) { return e.wide < v; });
    if (it == end || it->wide != c) return false;
    byte = it->byte;
    return true;
  }
  return false;
}

}  // namespace emu::detail
