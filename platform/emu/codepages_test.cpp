#include <gtest/gtest.h>

#include <cstring>

#include "platform/emu/best_fit_tables.h"
#include "tests/test_machine.h"
#include "platform/win32.h"

namespace {

std::string FirstName(const char* pattern) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return "<none>";
  FindClose(h);
  return fd.cFileName;
}

TEST(CodePages, FileCallsSpeakTheModesCodePage) {
  TestMachine m;
  ASSERT_TRUE(AreFileApisANSI());
  // "Résumé.txt" in CP1252.
  m.File('C', "seed.txt", "s");
  ASSERT_TRUE(CopyFileA("C:\\seed.txt", "C:\\R\xE9sum\xE9.txt", TRUE));
  EXPECT_TRUE(m.Exists('C', "Résumé.txt"));
  EXPECT_EQ(FirstName("C:\\R*"), "R\xE9sum\xE9.txt");

  SetFileApisToOEM();
  EXPECT_FALSE(AreFileApisANSI());
  // The same name in CP437: é is 0x82.
  EXPECT_EQ(FirstName("C:\\R*"), "R\x82sum\x82.txt");
  EXPECT_NE(GetFileAttributesA("C:\\R\x82SUM\x90.TXT"), INVALID_FILE_ATTRIBUTES);  // É is 0x90
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  m.Folder('C', "Ça");
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\\x80" "a"));
  char buf[MAX_PATH];
  GetCurrentDirectoryA(sizeof buf, buf);
  EXPECT_STREQ(buf, "C:\\\x80" "a");
  SetFileApisToANSI();
  GetCurrentDirectoryA(sizeof buf, buf);
  EXPECT_STREQ(buf, "C:\\\xC7" "a");

  // A name the code page cannot hold comes back with '?'.
  m.File('C', "Sub/Ω.txt");
  EXPECT_EQ(FirstName("C:\\Sub\\*.txt"), "?.txt");
}

TEST(CodePages, CyrillicPages) {
  emu::MachineSpec desc;
  desc.ansiCodePage = 1251;
  desc.oemCodePage = 866;
  TestMachine m(desc);
  EXPECT_EQ(GetACP(), 1251u);
  EXPECT_EQ(GetOEMCP(), 866u);
  char text[] = "\xCF\xF0\xE8\xE2\xE5\xF2";  // "Привет" in CP1251
  ASSERT_TRUE(CharToOemA(text, text));      // in place
  EXPECT_STREQ(text, "\x8F\xE0\xA8\xA2\xA5\xE2");
  ASSERT_TRUE(OemToCharA(text, text));
  EXPECT_STREQ(text, "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(emu::AnsiToUtf8(text), "Привет");
  EXPECT_EQ(emu::OemToUtf8("\x8F\xE0\xA8\xA2\xA5\xE2"), "Привет");
  EXPECT_EQ(emu::Utf8ToOem("Привет"), "\x8F\xE0\xA8\xA2\xA5\xE2");

  m.File('C', "Привет.txt");
  SetFileApisToOEM();
  EXPECT_NE(GetFileAttributesA("C:\\\x8F\xE0\xA8\xA2\xA5\xE2.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST(CodePages, WideConversionsFollowWindowsConventions) {
  TestMachine m;
  WCHAR wide[16];
  // -1: the NUL is converted and counted; 0 output size: a size query.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "R\xE9s", -1, nullptr, 0), 4);
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "R\xE9s", -1, wide, 16), 4);
  EXPECT_EQ(wide[1], 0xE9);
  EXPECT_EQ(wide[3], 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "R\xE9s", 3, wide, 16), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "R\xE9s", -1, wide, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9", 2, wide, 16), 1);
  EXPECT_EQ(wide[0], 0xE9);
  EXPECT_EQ(MultiByteToWideChar(1251, 0, "\xCF", 1, wide, 16), 1);
  EXPECT_EQ(wide[0], 0x41F);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "\x82\xA0", 2, wide, 16), 1);  // あ
  EXPECT_EQ(wide[0], 0x3042);

  char out[16];
  BOOL lossy = TRUE;
  const WCHAR resume[] = {'R', 0xE9, 0};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, resume, -1, nullptr, 0, nullptr, &lossy), 3);
  EXPECT_FALSE(lossy);
  EXPECT_EQ(WideCharToMultiByte(CP_OEMCP, 0, resume, -1, out, 16, nullptr, &lossy), 3);
  EXPECT_STREQ(out, "R\x82");
  const WCHAR be[] = {0x411, 'x', 0};  // Б: 1252 has no stand-in for it
  EXPECT_EQ(WideCharToMultiByte(1252, 0, be, -1, out, 16, "#", &lossy), 3);
  EXPECT_TRUE(lossy);
  EXPECT_STREQ(out, "#x");
  const WCHAR kana[] = {0x3042, 0};
  EXPECT_EQ(WideCharToMultiByte(932, 0, kana, -1, out, 16, nullptr, &lossy), 3);
  EXPECT_FALSE(lossy);
  EXPECT_STREQ(out, "\x82\xA0");
  const WCHAR omega[] = {0x3A9, 'x', 0};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, omega, 2, out, 16, nullptr, nullptr), 3);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, omega, 2, out, 16, nullptr, &lossy), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, resume, -1, out, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}

// Characters the OEM page lacks get their best-fit stand-in, as measured on
// Windows' conversions (wine/best-fit); without one they become '?'.
TEST(CodePages, CharToOemTakesTheBestFit) {
  struct Case {
    UINT ansi, oem;
    const char* from;  // ANSI text
    const char* oemText;
  };
  const Case cases[] = {
      {1252, 437, "\xD3", "O"},           // Ó
      {1252, 437, "\xD0", "D"},           // Ð
      {1252, 437, "\xD7", "x"},           // ×
      {1252, 437, "\x99", "T"},           // ™
      {1252, 437, "\x80", "?"},           // € has none
      {1252, 437, "\x95", "\x07"},        // • is the glyph of 0x07 in 437
      {1252, 437, "A\xD3\xE9", "AO\x82"},  // é is in 437
      {1251, 866, "\xAB", "<"},           // «
      {1251, 866, "\xBB", ">"},           // »
      {1251, 866, "\x96", "-"},           // –
      {1251, 866, "\x84", "\""},          // „
      {1251, 866, "\x88", "?"},           // € has none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    emu::MachineSpec desc;
    desc.ansiCodePage = c.ansi;
    desc.oemCodePage = c.oem;
    TestMachine m(desc);
    char text[16];
    std::strcpy(text, c.from);
    ASSERT_TRUE(CharToOemA(text, text));
    EXPECT_STREQ(text, c.oemText);
  }
}

// The measured CharToOemA, OemToCharA and MultiByteToWideChar of every upper
// byte of the machines that have best-fit tables.
TEST(CodePages, ConversionsOfUpperBytesAsMeasured) {
  using namespace emu::detail;
  for (size_t t = 0; t < kCharOemTableCount; ++t) {
    const CharOemTable& table = kCharOemTables[t];
    emu::MachineSpec desc;
    desc.ansiCodePage = table.ansi;
    desc.oemCodePage = table.oem;
    TestMachine m(desc);
    for (int b = 0x80; b <= 0xFF; ++b) {
      SCOPED_TRACE(testing::Message() << table.ansi << "/" << table.oem << " byte " << b);
      char text[] = {(char)b, 0}, out[4];
      ASSERT_TRUE(CharToOemA(text, out));
      EXPECT_EQ(std::string(out), std::string(1, (char)table.charToOem[b - 0x80]));
      ASSERT_TRUE(OemToCharA(text, out));
      EXPECT_EQ(std::string(out), std::string(1, (char)table.oemToChar[b - 0x80]));
    }
  }
  for (size_t p = 0; p < kBestFitPageCount; ++p) {
    const BestFitPage& page = kBestFitPages[p];
    for (int b = 0x80; b <= 0xFF; ++b) {
      SCOPED_TRACE(testing::Message() << page.codePage << " byte " << b);
      char text[] = {(char)b};
      WCHAR wide[2] = {};
      EXPECT_EQ(MultiByteToWideChar(page.codePage, 0, text, 1, wide, 2), 1);
      EXPECT_EQ(wide[0], page.toUnicode[b - 0x80]);
    }
  }
}

TEST(CodePages, WideToCodePageTakesTheBestFit) {
  struct Case {
    UINT page;
    DWORD flags;
    std::u16string text;
    const char* want;
    bool usedDefault;
  };
  const DWORD noBestFit = 0x400;  // WC_NO_BEST_FIT_CHARS
  const Case cases[] = {
      {CP_OEMCP, 0, u"\u00D3", "O", false},
      {CP_ACP, 0, u"\u0100b", "Ab", false},            // Ā
      {CP_OEMCP, 0, u"\u00D3\u20AC", "O?", true},      // € has none in 437
      {CP_ACP, 0, u"\u03A9\u0411", "O?", true},       // Ω; nor Б in 1252
      {CP_OEMCP, noBestFit, u"\u00D3", "?", true},
      {1251, 0, u"\u00C0\u0411", "A\xC1", false},      // À, Б
      {866, 0, u"\u00AB\u0411", "<\x81", false},       // «, Б
  };
  TestMachine m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    char out[16] = {};
    BOOL used = !c.usedDefault;
    const int n = WideCharToMultiByte(c.page, c.flags, (LPCWSTR)c.text.c_str(),
                                      (int)c.text.size(), out, sizeof out - 1, nullptr, &used);
    EXPECT_EQ(n, (int)std::strlen(c.want));
    EXPECT_STREQ(out, c.want);
    EXPECT_EQ(used != FALSE, c.usedDefault);
  }
}

}  // namespace
