// The Win32 text calls: file-API mode, the machine's code pages, OEM <-> ANSI
// and conversions to and from UTF-16.
#include <cstring>

#include "platform/emu/best_fit_tables.h"
#include "platform/emu/internal.h"

using namespace emu::detail;

namespace {

constexpr DWORD kNoBestFitChars = 0x400;  // WC_NO_BEST_FIT_CHARS

// Gives each character that the page `cp` cannot hold its best-fit stand-in
// where the page has one (see best_fit_tables.h); the others are left for
// Encode to replace with the default character.
void ApplyBestFit(UINT cp, std::u32string& wide) {
  cp = ResolveCodePage(cp);
  std::string probe;
  std::u32string standIn;
  for (char32_t& c : wide) {
    unsigned char byte;
    if (c < 0x80 || !BestFitByte(cp, c, byte)) continue;
    bool lacks = false;
    Encode(cp, std::u32string_view(&c, 1), probe, '?', &lacks);
    if (lacks && Decode(cp, std::string_view((const char*)&byte, 1), standIn) &&
        standIn.size() == 1)
      c = standIn[0];
  }
}

// Converts between two code pages through code points; a best-fit stand-in
// or '?' for what the target cannot hold.
bool Recode(UINT from, UINT to, LPCSTR src, LPSTR dst) {
  if (!src || !dst) {
    SetError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::u32string wide;
  std::string out;
  if (!Decode(from, src, wide)) {
    // Invalid input bytes: decode what can be, byte by byte.
    wide.clear();
    for (const unsigned char* p = (const unsigned char*)src; *p; ++p)
      wide.push_back(*p < 0x80 ? *p : U'?');
  }
  ApplyBestFit(to, wide);
  Encode(to, wide, out, '?', nullptr);
  std::memmove(dst, out.c_str(), out.size() + 1);
  return true;
}

}  // namespace

extern "C" {

void SetFileApisToOEM(void) { Machine().fileApisAnsi = false; }
void SetFileApisToANSI(void) { Machine().fileApisAnsi = true; }
BOOL AreFileApisANSI(void) { return Machine().fileApisAnsi; }
UINT GetACP(void) { return Machine().desc.ansiCodePage; }
UINT GetOEMCP(void) { return Machine().desc.oemCodePage; }

// Both work in place (src == dst) as on Windows; the single- and double-byte
// pages of the emulation never grow a text when converting between ANSI and
// OEM of one machine.
BOOL CharToOemA(LPCSTR pSrc, LPSTR pDst) { return Recode(CP_ACP, CP_OEMCP, pSrc, pDst); }
BOOL OemToCharA(LPCSTR pSrc, LPSTR pDst) { return Recode(CP_OEMCP, CP_ACP, pSrc, pDst); }

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
                        int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar) {
  if (!lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr) || !IsKnownCodePage(CodePage)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t len = cbMultiByte < 0 ? std::strlen(lpMultiByteStr) + 1 : (size_t)cbMultiByte;
  std::string_view in(lpMultiByteStr, len);
  std::u32string wide;
  if (!Decode(CodePage, in, wide)) {
    // Invalid sequences: convert piece by piece, '?' for the bad bytes.
    wide.clear();
    std::u32string piece;
    for (size_t i = 0; i < len;) {
      size_t take = 1;
      bool ok = false;
      for (; take <= 4 && i + take <= len; ++take)
        if (Decode(CodePage, in.substr(i, take), piece) && !piece.empty()) {
          ok = true;
          break;
        }
      if (ok) {
        wide += piece;
        i += take;
      } else {
        wide.push_back(U'?');
        ++i;
      }
    }
  }
  std::u16string utf16;
  for (char32_t c : wide) {
    if (c >= 0x10000) {
      c -= 0x10000;
      utf16.push_back((char16_t)(0xD800 + (c >> 10)));
      utf16.push_back((char16_t)(0xDC00 + (c & 0x3FF)));
    } else {
      utf16.push_back((char16_t)c);
    }
  }
  if (cchWideChar == 0) return (int)utf16.size();
  if (utf16.size() > (size_t)cchWideChar) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpWideCharStr, utf16.data(), utf16.size() * sizeof(WCHAR));
  return (int)utf16.size();
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr,
                        int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                        LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar) {
  UINT cp = ResolveCodePage(CodePage);
  if (!lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr) || !IsKnownCodePage(cp) ||
      (cp == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar))) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t len = 0;
  if (cchWideChar < 0)
    while (lpWideCharStr[len++]) {}
  else
    len = (size_t)cchWideChar;
  std::u32string wide;
  wide.reserve(len);
  for (size_t i = 0; i < len; ++i) {
    char32_t c = lpWideCharStr[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < len && lpWideCharStr[i + 1] >= 0xDC00 &&
        lpWideCharStr[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (lpWideCharStr[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    wide.push_back(c);
  }
  if (!(dwFlags & kNoBestFitChars)) ApplyBestFit(cp, wide);
  bool used = false;
  std::string out;
  Encode(cp, wide, out, lpDefaultChar ? *lpDefaultChar : '?', &used);
  if (lpUsedDefaultChar) *lpUsedDefaultChar = used;
  if (cbMultiByte == 0) return (int)out.size();
  if (out.size() > (size_t)cbMultiByte) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpMultiByteStr, out.data(), out.size());
  return (int)out.size();
}

}  // extern "C"
