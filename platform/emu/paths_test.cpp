#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/test_machine.h"
#include "platform/win32.h"

namespace {

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

TEST(Paths, ComponentsAreLookedUpWithoutRegardToCase) {
  TestMachine m;
  m.File('C', "RECYCLED/Dc12.txt", "x");
  m.File('C', "RECYCLED/INFO2", "i");
  const char* names[] = {"C:\\RECYCLED\\dc12.txt", "c:\\recycled\\DC12.TXT",
                         "C:/Recycled/Dc12.txt", "C:\\RECYCLED\\info2",
                         "C:\\RECYCLED\\INFO2.", "C:\\RECYCLED\\x\\..\\.\\info2",
                         "C:\\..\\..\\RECYCLED\\INFO2", "C:\\RECYCLED\\"};
  for (const char* name : names) EXPECT_TRUE(Exists(name)) << name;
  EXPECT_EQ(emu::HostPath("c:\\recycled\\DC12.TXT"), m.Host('C', "RECYCLED/Dc12.txt"));
  EXPECT_FALSE(Exists("C:\\RECYCLED\\dc13.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(Exists("C:\\NOPE\\dc12.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(Exists("D:\\x"));
  EXPECT_EQ(emu::HostPath("D:\\x"), "");
}

// Lookups in a row in one folder reuse what the previous one found; the same
// text must still follow the current directory and the folder's changes.
TEST(Paths, LookupsInARowFollowTheCurrentDirectoryAndChanges) {
  TestMachine m;
  m.File('C', "One/Name.txt", "1");
  m.File('C', "Two/NAME.TXT", "2");
  m.File('C', "Two/Other.txt", "o");
  // Changes that leave the last lookup's folder text alone ("" before a name).
  const struct {
    const char* dir;
    const char* file;
  } cases[] = {{"C:\\one\\", "One/Name.txt"},
               {"C:\\TWO\\", "Two/NAME.TXT"},
               {"C:\\One\\", "One/Name.txt"},
               {"C:\\two\\.", "Two/NAME.TXT"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(SetCurrentDirectoryA(c.dir));
    EXPECT_EQ(emu::HostPath("name.txt"), m.Host('C', c.file)) << c.dir;
    EXPECT_EQ(emu::HostPath("NAME.txt"), m.Host('C', c.file)) << c.dir;
  }
  // Removed, then made again in another case; a folder removed from outside.
  EXPECT_TRUE(Exists("C:\\Two\\other.txt"));
  EXPECT_TRUE(DeleteFileA("C:\\Two\\OTHER.TXT"));
  EXPECT_FALSE(Exists("C:\\Two\\other.txt"));
  m.File('C', "Two/oTHER.txt");
  EXPECT_EQ(emu::HostPath("C:\\Two\\other.txt"), m.Host('C', "Two/oTHER.txt"));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  std::filesystem::remove_all(m.Host('C', "Two"));
  EXPECT_FALSE(Exists("C:\\Two\\name.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  m.File('C', "two/name.TXT");
  EXPECT_EQ(emu::HostPath("C:\\Two\\name.txt"), m.Host('C', "two/name.TXT"));
}

TEST(Paths, NamesAreFoundAfterChangesMadeFromOutside) {
  TestMachine m;
  m.File('C', "RECYCLED/Dc1.txt");
  // Build the folder's name cache through a miss, then change the folder
  // behind the emulation's back.
  EXPECT_FALSE(Exists("C:\\RECYCLED\\dc2.txt"));
  EXPECT_TRUE(Exists("C:\\RECYCLED\\dc1.TXT"));
  m.File('C', "RECYCLED/Dc2.txt");
  EXPECT_TRUE(Exists("C:\\RECYCLED\\dc2.txt"));
  std::rename(m.Host('C', "RECYCLED/Dc1.txt").c_str(), m.Host('C', "RECYCLED/Dc9.TXT").c_str());
  EXPECT_FALSE(Exists("C:\\RECYCLED\\dc1.txt"));
  EXPECT_TRUE(Exists("C:\\RECYCLED\\dc9.txt"));
  // An old cache (folder time long past) must notice a new name as well.
  std::filesystem::last_write_time(m.Host('C', "RECYCLED"),
                                   std::filesystem::file_time_type::clock::now() -
                                       std::chrono::hours(1));
  EXPECT_FALSE(Exists("C:\\RECYCLED\\dc3.txt"));
  m.File('C', "RECYCLED/DC3.TXT");
  EXPECT_TRUE(Exists("C:\\RECYCLED\\dc3.txt"));
  // Folders renamed from outside.
  std::rename(m.Host('C', "RECYCLED").c_str(), m.Host('C', "Recycled2").c_str());
  EXPECT_FALSE(Exists("C:\\RECYCLED\\dc2.txt"));
  EXPECT_TRUE(Exists("C:\\recycled2\\dc2.txt"));
}

TEST(Paths, CyrillicNamesCompareWithoutRegardToCase) {
  emu::MachineSpec desc;
  desc.ansiCodePage = 1251;
  desc.oemCodePage = 866;
  TestMachine m(desc);
  m.File('C', "Документы/Отчёт.txt", "x");
  // "ДОКУМЕНТЫ\отчёт.txt" in CP1251.
  std::string upperDir = emu::Utf8ToAnsi("C:\\ДОКУМЕНТЫ\\отчёт.TXT");
  EXPECT_TRUE(Exists(upperDir.c_str()));
  EXPECT_EQ(emu::HostPath(upperDir.c_str()), m.Host('C', "Документы/Отчёт.txt"));
}

TEST(Paths, BadPathsAreRefused) {
  TestMachine m;
  EXPECT_FALSE(Exists("C:\\a<b"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_NAME);
  std::string longPath = "C:\\" + std::string(300, 'a');
  EXPECT_FALSE(Exists(longPath.c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILENAME_EXCED_RANGE);
  EXPECT_FALSE(Exists("\\\\server\\share\\x"));
}

}  // namespace
