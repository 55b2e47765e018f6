/*
 * Tests, on machines built by TestMachine, that the A file calls read and return names in the page
 * of the current file-API mode, that Cyrillic ANSI/OEM conversions round-trip, and that every
 * upper byte converts as the measured tables in best_fit_tables.h record.
 */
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
  // The new name is given as CP1252 bytes (the default ANSI mode); m.Exists shows that it is
  // stored on disk as UTF-8.
  ASSERT_TRUE(CopyFileA("C:\\seed.txt", "C:\\R\xE9sum\xE9.txt", TRUE));
  EXPECT_TRUE(m.Exists('C', "Résumé.txt"));
  EXPECT_EQ(FirstName("C:\\R*"), "R\xE9sum\xE9.txt");

  SetFileApisToOEM();
  EXPECT_FALSE(AreFileApisANSI());
  // The same name in CP437: é is 0x82.
  EXPECT_EQ(FirstName("C:\\R*"), "R\x82sum\x82.txt");
  // Name lookup ignores case: the uppercase OEM spelling still finds the lowercase name.
  EXPECT_NE(GetFileAttributesA("C:\\R\x82SUM\x90.TXT"), INVALID_FILE_ATTRIBUTES);  // É is 0x90
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  m.Folder('C', "Ça");
  // "\x80" is closed before "a" because a hex escape would otherwise take the hex digit a as part
  // of the byte.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\\x80" "a"));
  char buf[MAX_PATH];
  GetCurrentDirectoryA(sizeof buf, buf);
  EXPECT_STREQ(buf, "C:\\\x80" "a");
  SetFileApisToANSI();
  GetCurrentDirectoryA(sizeof buf, buf);
  // The current directory is held once and re-encoded for each mode, so the same folder reads as
  // 0x80 in OEM mode and 0xC7 in ANSI mode.
  EXPECT_STREQ(buf, "C:\\\xC7" "a");

  // A name the code page cannot hold comes back with '?'.
  m.File('C', "Sub/Ω.txt");
  // Ω has no byte in CP1252, so it is reported as the default '?'.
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
  // Passing the same buffer as source and destination converts in place.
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

// The measured CharToOemA, OemToCharA and MultiByteToWideChar of every upper
// byte of the machines that have best-fit tables.
TEST(CodePages, ConversionsOfUpperBytesAsMeasured) {
  using namespace emu::detail;
  // Each entry records one ANSI/OEM pair and the measured result for every byte from 0x80 to 0xFF.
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
      // One byte must yield exactly one wide character.
      EXPECT_EQ(MultiByteToWideChar(page.codePage, 0, text, 1, wide, 2), 1);
      EXPECT_EQ(wide[0], page.toUnicode[b - 0x80]);
    }
  }
}

}  // namespace
