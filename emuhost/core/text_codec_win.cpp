// Text conversions on Windows: through UTF-16 with the system's code pages.
#include "emuhost/core/text_codec.h"

#include <windows.h>

#include <vector>

namespace {

// Converts in two steps through UTF-16, each with a sizing call and then the real one; empty input
// returns at once, and any failed step gives an empty string.
std::string Convert(const std::string& text, UINT from, UINT to) {
  if (text.empty()) return text;
  int wide = MultiByteToWideChar(from, 0, text.data(), (int)text.size(), nullptr, 0);
  if (wide <= 0) return std::string();
  std::vector<wchar_t> utf16(wide);
  MultiByteToWideChar(from, 0, text.data(), (int)text.size(), utf16.data(), wide);
  int bytes = WideCharToMultiByte(to, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string out(bytes, '\0');
  WideCharToMultiByte(to, 0, utf16.data(), wide, out.data(), bytes,
                      to == CP_UTF8 ? nullptr : "?", nullptr);
  return out;
}

}  // namespace

std::string OemToUtf8Text(const std::string& oem) { return Convert(oem, CP_OEMCP, CP_UTF8); }

std::string Utf8ToOemText(const std::string& utf8) { return Convert(utf8, CP_UTF8, CP_OEMCP); }
