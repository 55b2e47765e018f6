#include <gtest/gtest.h>

#include <cstring>

#include "platform/emu/emu_test_machine.h"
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
  EmuMachine m;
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
  emu::MachineSpec spec;
  spec.ansiCodePage = 1251;
  spec.oemCodePage = 866;
  EmuMachine m(spec);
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
  EmuMachine m;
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
  const WCHAR omega[] = {0x3A9, 'x', 0};
  EXPECT_EQ(WideCharToMultiByte(1252, 0, omega, -1, out, 16, "#", &lossy), 3);
  EXPECT_TRUE(lossy);
  EXPECT_STREQ(out, "#x");
  const WCHAR kana[] = {0x3042, 0};
  EXPECT_EQ(WideCharToMultiByte(932, 0, kana, -1, out, 16, nullptr, &lossy), 3);
  EXPECT_FALSE(lossy);
  EXPECT_STREQ(out, "\x82\xA0");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, omega, 2, out, 16, nullptr, nullptr), 3);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, omega, 2, out, 16, nullptr, &lossy), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, resume, -1, out, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
