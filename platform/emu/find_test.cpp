#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "tests/test_machine.h"
#include "platform/win32.h"

namespace {

std::set<std::string> List(const char* pattern) {
  std::set<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.insert(fd.cFileName);
  while (FindNextFileA(h, &fd));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
  FindClose(h);
  return names;
}

TEST(Find, WildcardsFollowWindowsRules) {
  TestMachine m;
  for (const char* n : {"RECYCLED/Dc1.txt", "RECYCLED/dc2", "RECYCLED/INFO2", "RECYCLED/desktop.ini",
                        "RECYCLED/a.b.c"})
    m.File('C', n);
  m.Folder('C', "RECYCLED/Dd3");
  using S = std::set<std::string>;
  struct Case {
    const char* pattern;
    S expected;
  } cases[] = {
      {"C:\\RECYCLED\\*.*", {".", "..", "Dc1.txt", "dc2", "INFO2", "desktop.ini", "a.b.c", "Dd3"}},
      {"C:\\RECYCLED\\*", {".", "..", "Dc1.txt", "dc2", "INFO2", "desktop.ini", "a.b.c", "Dd3"}},
      {"C:\\RECYCLED\\d*.*", {"Dc1.txt", "dc2", "desktop.ini", "Dd3"}},
      {"C:\\recycled\\D*", {"Dc1.txt", "dc2", "desktop.ini", "Dd3"}},
      {"C:\\RECYCLED\\*.TXT", {"Dc1.txt"}},
      {"C:\\RECYCLED\\d?2", {"dc2"}},
      {"C:\\RECYCLED\\dc?.*", {"Dc1.txt", "dc2"}},
      {"C:\\RECYCLED\\*.", {".", "..", "dc2", "INFO2", "Dd3"}},
      {"C:\\RECYCLED\\*.b.*", {"a.b.c"}},
      {"C:\\RECYCLED\\x*", {}},
      {"C:\\RECYCLED\\info2", {"INFO2"}},
      {"C:\\RECYCLED\\DD3", {"Dd3"}},
      {"C:\\recycled", {"RECYCLED"}},
      {"C:\\*.*", {"RECYCLED"}},  // no "." or ".." in a drive's root
  };
  for (const auto& c : cases) EXPECT_EQ(List(c.pattern), c.expected) << c.pattern;
}

TEST(Find, EntryFieldsComeFromTheFile) {
  TestMachine m;
  m.File('C', "RECYCLED/Dc1.txt", std::string(1234, 'x'));
  m.File('C', "RECYCLED/Long file name.html");
  m.File('C', "RECYCLED/DC2.TXT");
  m.Folder('C', "RECYCLED/Dc3");
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 500000000}};
  utimensat(AT_FDCWD, m.Host('C', "RECYCLED/Dc1.txt").c_str(), times, 0);
  chmod(m.Host('C', "RECYCLED/Dc1.txt").c_str(), 0444);

  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("C:\\RECYCLED\\dc1.txt", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "Dc1.txt");
  EXPECT_STREQ(fd.cAlternateFileName, "DC1.TXT");
  EXPECT_EQ(fd.nFileSizeLow, 1234u);
  EXPECT_EQ(fd.nFileSizeHigh, 0u);
  EXPECT_EQ(fd.dwFileAttributes, (DWORD)(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  // 2001-09-09 01:46:40.5 UTC.
  uint64_t ticks = ((uint64_t)fd.ftLastWriteTime.dwHighDateTime << 32) | fd.ftLastWriteTime.dwLowDateTime;
  EXPECT_EQ(ticks, (1000000000ULL + 11644473600ULL) * 10000000ULL + 5000000ULL);
  EXPECT_FALSE(FindNextFileA(h, &fd));
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h));

  struct Case {
    const char* path;
    const char* shortName;
    DWORD attributes;
  } cases[] = {
      {"C:\\RECYCLED\\long file name.html", "LONGFI~1.HTM", FILE_ATTRIBUTE_ARCHIVE},
      {"C:\\RECYCLED\\DC2.TXT", "", FILE_ATTRIBUTE_ARCHIVE},
      {"C:\\RECYCLED\\dc3", "DC3", FILE_ATTRIBUTE_DIRECTORY},
  };
  for (const auto& c : cases) {
    h = FindFirstFileA(c.path, &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.path;
    EXPECT_STREQ(fd.cAlternateFileName, c.shortName) << c.path;
    EXPECT_EQ(fd.dwFileAttributes, c.attributes) << c.path;
    FindClose(h);
  }
}

std::vector<std::string> InOrder(const char* pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.push_back(fd.cFileName);
  while (FindNextFileA(h, &fd));
  FindClose(h);
  return names;
}

// Entries come sorted by their upper-case names, "." and ".." first: "[" to
// "`" sort after the letters, and so do capitals outside ASCII after signs
// that lie between them and their small letters.
TEST(Find, ListsEntriesInTheOrderOfTheirUpperCaseNames) {
  TestMachine m;  // file calls in code page 1252
  for (const char* n : {"beta", "_under", "Alpha", "[x", "^caret", "zeta", "`tick", "{brace",
                        "9", "]y", "\xC3\x97", "\xC3\xA9"})
    m.File('C', std::string("o/") + n);
  m.Folder('C', "o/Mid");
  EXPECT_EQ(InOrder("C:\\o\\*.*"),
            (std::vector<std::string>{".", "..", "9", "Alpha", "beta", "Mid", "zeta", "[x", "]y",
                                      "^caret", "_under", "`tick", "{brace", "\xE9", "\xD7"}));
}

// A path ending in a separator finds nothing, even where it names a folder;
// the calls that change or make folders take such a path.
TEST(Find, APathEndingInASeparatorFindsNothing) {
  TestMachine m;
  m.File('C', "o/zeta/a.txt");
  WIN32_FIND_DATAA fd;
  for (const char* path : {"C:\\o\\", "C:\\o\\zeta\\", "C:\\o\\zeta/", "C:\\"}) {
    SetLastError(0);
    EXPECT_EQ(FindFirstFileA(path, &fd), INVALID_HANDLE_VALUE) << path;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND) << path;
  }
  HANDLE h = FindFirstFileA("C:\\o\\zeta", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "zeta");
  FindClose(h);
  EXPECT_TRUE(SetCurrentDirectoryA("C:\\o\\zeta\\"));
  EXPECT_TRUE(CreateDirectoryA("C:\\o\\new\\", nullptr));
  EXPECT_TRUE(m.Exists('C', "o/new"));
}

TEST(Find, MissingEntriesAndFoldersFail) {
  TestMachine m;
  m.Folder('C', "RECYCLED");
  WIN32_FIND_DATAA fd;
  EXPECT_EQ(FindFirstFileA("C:\\RECYCLED\\INFO2", &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA("C:\\RECYCLED\\x*", &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA("C:\\NOPE\\*.*", &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA("Q:\\*.*", &fd), INVALID_HANDLE_VALUE);
}

}  // namespace
