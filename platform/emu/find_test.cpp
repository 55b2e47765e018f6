/*
 * Tests FindFirstFileA, FindNextFileA and FindClose against folders built on a TestMachine's drive
 * C. They check that a drive's root lists no "." or "..", and that a single-name search finds its
 * entry regardless of letter case. They also check the fields filled from the file on disk: the
 * stored name, the 8.3 short name, the size, the attributes and the last-write time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "tests/test_machine.h"
#include "platform/win32.h"

namespace {

// Collects every name a search yields. An empty set means FindFirstFileA failed, and the handle is
// closed once the search ends.
std::set<std::string> List(const char* pattern) {
  std::set<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.insert(fd.cFileName);
  while (FindNextFileA(h, &fd));
  // A search that ends normally leaves ERROR_NO_MORE_FILES as the last error, not some other
  // failure.
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
  FindClose(h);
  return names;
}

// The patterns themselves are among the Windows rules (windows_rules_test);
// a drive's root, which those tests cannot own, lists no "." or "..".
TEST(Find, ADrivesRootHasNoDotEntries) {
  TestMachine m;
  m.File('C', "RECYCLED/INFO2");
  m.File('C', "a.txt");
  // RECYCLED shows once as a folder entry, and INFO2 inside it does not, because only the root's
  // own entries match.
  EXPECT_EQ(List("C:\\*.*"), (std::set<std::string>{"RECYCLED", "a.txt"}));
  EXPECT_EQ(List("C:\\*"), (std::set<std::string>{"RECYCLED", "a.txt"}));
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
  // "Dc1.txt" upper-cased is a valid 8.3 name, so the short name is that upper-cased form.
  EXPECT_STREQ(fd.cAlternateFileName, "DC1.TXT");
  EXPECT_EQ(fd.nFileSizeLow, 1234u);
  EXPECT_EQ(fd.nFileSizeHigh, 0u);
  // The 0444 mode is expected to show as read-only.
  EXPECT_EQ(fd.dwFileAttributes, (DWORD)(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  // 2001-09-09 01:46:40.5 UTC.
  uint64_t ticks = ((uint64_t)fd.ftLastWriteTime.dwHighDateTime << 32) | fd.ftLastWriteTime.dwLowDateTime;
  // The write time is 1,000,000,000.5 s after 1970. Adding 11,644,473,600 s from 1601 and counting
  // in 100 ns ticks gives 10,000,000 ticks per second plus 5,000,000 for the half second.
  EXPECT_EQ(ticks, (1000000000ULL + 11644473600ULL) * 10000000ULL + 5000000ULL);
  EXPECT_FALSE(FindNextFileA(h, &fd));
  EXPECT_TRUE(FindClose(h));
  // A closed handle is no longer open, so a second close fails.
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
  // The first case drops spaces and takes six characters, giving "LONGFI~1", then three extension
  // characters, "HTM". DC2.TXT is already upper-case 8.3, so its short name is empty. "Dc3" only
  // differs in case, so its short name is "DC3".
  for (const auto& c : cases) {
    h = FindFirstFileA(c.path, &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.path;
    EXPECT_STREQ(fd.cAlternateFileName, c.shortName) << c.path;
    EXPECT_EQ(fd.dwFileAttributes, c.attributes) << c.path;
    FindClose(h);
  }
}

}  // namespace
