// Code pages: the machine's ANSI and OEM pages, conversions between them,
// UTF-8 (names on disk) and code points, and case folding of names.
//
// Single-byte pages convert through a 256-entry table built once with iconv
// (bytes a page leaves undefined map to the code point of the same number,
// as Windows does); double-byte pages (932, 936, 949, 950) go through iconv
// descriptors that are opened once and kept.
#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/emu/internal.h"

namespace emu::detail {
namespace {

// The four double-byte pages are converted through an iconv descriptor on every call; every other
// page goes through a 256-entry table.
bool IsDoubleByte(UINT cp) { return cp == 932 || cp == 936 || cp == 949 || cp == 950; }

// Candidate iconv names, tried in order until one opens. For example, 950 tries "CP950" and then
// "BIG5", while 1252 has the single candidate "CP1252".
std::vector<std::string> IconvNames(UINT cp) {
  switch (cp) {
    case 936: return {"CP936", "GBK"};
    case 949: return {"CP949", "UHC"};
    case 950: return {"CP950", "BIG5"};
    case 20866: return {"KOI8-R"};
    case 28591: return {"ISO-8859-1"};
    default: return {"CP" + std::to_string(cp)};
  }
}

// One descriptor per page and direction, opened at first use.
iconv_t Descriptor(UINT cp, bool toUnicode) {
  // Kept for the life of the process; closed at exit.
  static struct Descriptors : std::map<std::pair<UINT, bool>, iconv_t> {
    // Runs at static destruction. Cached failures are stored as (iconv_t)-1 and are skipped,
    // because there is nothing to close.
    ~Descriptors() {
      for (auto& [key, cd] : *this)
        if (cd != (iconv_t)-1) iconv_close(cd);
    }
  } cache;
  auto key = std::make_pair(cp, toUnicode);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // If no name opens, -1 is cached as well, so an unknown page is never retried. Every caller must
  // test for (iconv_t)-1.
  iconv_t cd = (iconv_t)-1;
  for (const auto& name : IconvNames(cp)) {
    // The toUnicode direction turns page bytes into UTF-32LE code points. The other direction
    // turns code points back into page bytes.
    cd = toUnicode ? iconv_open("UTF-32LE", name.c_str())
                   : iconv_open(name.c_str(), "UTF-32LE");
    if (cd != (iconv_t)-1) break;
  }
  cache.emplace(key, cd);
  return cd;
}

// toUnicode is indexed by byte value. fromUnicode is the reverse lookup that Encode uses for code
// points of 0x80 and above.
struct SingleByteTable {
  std::array<char32_t, 256> toUnicode{};
  std::unordered_map<char32_t, unsigned char> fromUnicode;
};

// Each page's table is built once and cached. When iconv cannot open the page, a null entry is
// cached, so the lookup returns nullptr on every later call.
const SingleByteTable* TableFor(UINT cp) {
  static std::map<UINT, std::unique_ptr<SingleByteTable>> tables;
  auto it = tables.find(cp);
  if (it != tables.end()) return it->second.get();
  iconv_t cd = Descriptor(cp, true);
  std::unique_ptr<SingleByteTable> table;
  if (cd != (iconv_t)-1) {
    table = std::make_unique<SingleByteTable>();
    for (int b = 0; b < 256; ++b) {
      char32_t cpnt = (char32_t)b;
      // Bytes below 0x80 keep their own number without asking iconv.
      if (b >= 0x80) {
        char in = (char)b;
        char32_t out = 0;
        char* inp = &in;
        size_t inLeft = 1;
        char* outp = (char*)&out;
        size_t outLeft = sizeof out;
        // Resets the shift state so that each byte is converted on its own.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // The result is accepted only if exactly one 4-byte code point came out. Otherwise the
        // byte keeps its own number, so a byte 0x81 that iconv rejects becomes U+0081.
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != (size_t)-1 && outLeft == 0)
          cpnt = out;
      }
      table->toUnicode[b] = cpnt;
    }
    // The loop runs from 255 down, so when two bytes decode to the same code point, the lowest
    // byte is written last and wins.
    for (int b = 255; b >= 0; --b) table->fromUnicode[table->toUnicode[b]] = (unsigned char)b;
  }
  auto* raw = table.get();
  tables.emplace(cp, std::move(table));
  return raw;
}

// An empty string counts as all ASCII.
bool AllAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

// Only CP_ACP and CP_OEMCP are replaced, by the machine description's pages. Any other number is
// returned unchanged.
UINT ResolveCodePage(UINT cp) {
  if (cp == CP_ACP) return Machine().desc.ansiCodePage;
  if (cp == CP_OEMCP) return Machine().desc.oemCodePage;
  return cp;
}

// Follows the machine's fileApisAnsi flag, which decides the page for names passed to and returned
// from the A file calls.
UINT FileApiCodePage() {
  const State& s = Machine();
  return s.fileApisAnsi ? s.desc.ansiCodePage : s.desc.oemCodePage;
}

// For a double-byte page, "known" means iconv opens it. For any other page, it means a table can
// be built.
bool IsKnownCodePage(UINT cp) {
  cp = ResolveCodePage(cp);
  if (cp == CP_UTF8) return true;
  if (IsDoubleByte(cp)) return Descriptor(cp, true) != (iconv_t)-1;
  return TableFor(cp) != nullptr;
}

// A strict decoder that stops at the first bad sequence and returns false. On failure, out keeps
// whatever was decoded before that point.
bool FromUtf8(std::string_view in, std::u32string& out) {
  out.clear();
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    unsigned char c = in[i];
    char32_t cp;
    int extra;
    // The lead byte fixes the number of continuation bytes. A stray continuation byte (0x80–0xBF)
    // or a byte from 0xF8 up is rejected.
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else return false;
    // Rejects a sequence cut off at the end. For "\xC3" alone: i=0, extra=1, and 1 >= 1, so the
    // call fails.
    if (i + extra >= in.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = in[i + k];
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Rejects overlong forms, surrogates and values above U+10FFFF. For example, C0 80 decodes to
    // 0, which is below the 0x80 minimum for two bytes.
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    out.push_back(cp);
    i += extra + 1;
  }
  return true;
}

// Never fails: an invalid value is written as U+FFFD. For example, U+00E9 becomes
// 0xC0|(0xE9>>6)=C3 followed by 0x80|0x29=A9.
std::string ToUtf8(std::u32string_view in) {
  std::string out;
  out.reserve(in.size());
  for (char32_t c : in) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back((char)c);
    } else if (c < 0x800) {
      out.push_back((char)(0xC0 | (c >> 6)));
      out.push_back((char)(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back((char)(0xE0 | (c >> 12)));
      out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
      out.push_back((char)(0x80 | (c & 0x3F)));
    } else {
      out.push_back((char)(0xF0 | (c >> 18)));
      out.push_back((char)(0x80 | ((c >> 12) & 0x3F)));
      out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
      out.push_back((char)(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// UTF-8 input goes through the strict decoder, single-byte pages through their table, and
// double-byte pages through iconv.
bool Decode(UINT cp, std::string_view in, std::u32string& out) {
  cp = ResolveCodePage(cp);
  if (cp == CP_UTF8) return FromUtf8(in, out);
  out.clear();
  if (!IsDoubleByte(cp)) {
    const SingleByteTable* t = TableFor(cp);
    if (!t) return false;
    out.reserve(in.size());
    // A table lookup cannot fail, so every byte yields exactly one code point.
    for (unsigned char c : in) out.push_back(t->toUnicode[c]);
    return true;
  }
  iconv_t cd = Descriptor(cp, true);
  if (cd == (iconv_t)-1) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Each input byte yields at most one code point, so in.size() slots are enough. The unused tail
  // is cut off afterwards.
  out.resize(in.size());
  char* inp = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char* outp = (char*)out.data();
  size_t outLeft = out.size() * sizeof(char32_t);
  // Any invalid or incomplete byte sequence fails the whole call, with no default character.
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == (size_t)-1) return false;
  out.resize(out.size() - outLeft / sizeof(char32_t));
  return true;
}

// usedDefault is only ever set to true, never cleared, so the caller must initialise it.
bool Encode(UINT cp, std::u32string_view in, std::string& out, char defaultChar,
            bool* usedDefault) {
  cp = ResolveCodePage(cp);
  out.clear();
  if (cp == CP_UTF8) {
    out = ToUtf8(in);
    return true;
  }
  if (!IsDoubleByte(cp)) {
    const SingleByteTable* t = TableFor(cp);
    if (!t) return false;
    out.reserve(in.size());
    for (char32_t c : in) {
      // ASCII passes through as is, whatever the table says.
      if (c < 0x80) {
        out.push_back((char)c);
        continue;
      }
      auto it = t->fromUnicode.find(c);
      if (it != t->fromUnicode.end()) {
        out.push_back((char)it->second);
      } else {
        out.push_back(defaultChar);
        if (usedDefault) *usedDefault = true;
      }
    }
    return true;
  }
  iconv_t cd = Descriptor(cp, false);
  if (cd == (iconv_t)-1) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Sized at 4 output bytes per code point plus 4. Running out of room surfaces as an errno other
  // than EILSEQ or EINVAL, which makes the call fail.
  out.resize(in.size() * 4 + 4);
  char* inp = (char*)in.data();
  size_t inLeft = in.size() * sizeof(char32_t);
  char* outp = out.data();
  size_t outLeft = out.size();
  // A successful iconv call ends the loop. After a conversion error, one 4-byte code point is
  // skipped, the default character is written in its place, the state is reset and conversion
  // resumes.
  while (inLeft > 0) {
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != (size_t)-1) break;
    if (errno != EILSEQ && errno != EINVAL) return false;
    // Unrepresentable character: put the default one and go on.
    *outp++ = defaultChar;
    --outLeft;
    inp += sizeof(char32_t);
    inLeft -= sizeof(char32_t);
    if (usedDefault) *usedDefault = true;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(out.size() - outLeft);
  return true;
}

// Pure ASCII is copied without decoding, so it succeeds even for a page that is not known.
bool CodePageToUtf8(UINT cp, std::string_view in, std::string& out) {
  if (AllAscii(in)) {
    out.assign(in);
    return true;
  }
  std::u32string wide;
  if (!Decode(cp, in, wide)) return false;
  out = ToUtf8(wide);
  return true;
}

// On invalid UTF-8, returns one '?' per input byte and sets lossy. On an unknown page, it also
// returns one '?' per byte but leaves lossy untouched.
std::string Utf8ToCodePage(UINT cp, std::string_view in, bool* lossy) {
  if (AllAscii(in)) return std::string(in);
  std::u32string wide;
  if (!FromUtf8(in, wide)) {
    if (lossy) *lossy = true;
    return std::string(in.size(), '?');
  }
  std::string out;
  if (!Encode(cp, wide, out, '?', lossy)) return std::string(in.size(), '?');
  return out;
}

// Simple one-to-one lowercasing of ASCII, Latin-1, Latin Extended-A, Greek, basic Cyrillic and
// fullwidth A–Z. Any other code point is returned unchanged.
char32_t FoldChar(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
  // 0xD7 is the multiplication sign, which has no case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  // In this block the even code is the capital, so setting bit 0 gives the small letter: 0x100
  // becomes 0x101.
  if (c >= 0x100 && c <= 0x137) return c | 1;
  // Here the odd code is the capital: 0x139 becomes 0x13A, and even codes stay as they are.
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
  // 0x3A2 is skipped because it is unassigned.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  // 0x388 + 0x25 = 0x3AD.
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  // 0x38E + 0x3F = 0x3CD.
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  // Final sigma folds to σ, so both spellings compare equal.
  if (c == 0x3C2) return 0x3C3;
  // 0x400 + 0x50 = 0x450.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  // In these even/odd pairs the even code is the capital. 0x482–0x489 are excluded because they
  // are signs and combining marks, not letters.
  if (c >= 0x460 && c <= 0x4FF && c != 0x482 && !(c >= 0x483 && c <= 0x489)) {
    if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : c;
    // 0x4C0 has its small form at 0x4CF rather than at the next code.
    if (c == 0x4C0) return 0x4CF;
    return c | 1;
  }
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
  return c;
}

// ASCII is folded byte by byte without decoding. Invalid UTF-8 comes back unfolded.
std::string FoldUtf8(std::string_view in) {
  if (AllAscii(in)) {
    std::string out(in);
    for (char& ch : out)
      if (ch >= 'A' && ch <= 'Z') ch += 0x20;
    return out;
  }
  std::u32string wide;
  if (!FromUtf8(in, wide)) return std::string(in);
  for (char32_t& c : wide) c = FoldChar(c);
  return ToUtf8(wide);
}

}  // namespace emu::detail

namespace emu {

// If the conversion fails, returns one '?' per input byte.
std::string AnsiToUtf8(const std::string& s) {
  std::string out;
  if (!detail::CodePageToUtf8(Machine().ansiCodePage, s, out)) return std::string(s.size(), '?');
  return out;
}
std::string OemToUtf8(const std::string& s) {
  std::string out;
  if (!detail::CodePageToUtf8(Machine().oemCodePage, s, out)) return std::string(s.size(), '?');
  return out;
}
std::string Utf8ToAnsi(const std::string& s) {
  return detail::Utf8ToCodePage(Machine().ansiCodePage, s);
}
std::string Utf8ToOem(const std::string& s) {
  return detail::Utf8ToCodePage(Machine().oemCodePage, s);
}

}  // namespace emu
