#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "tests/test_machine.h"
#include "platform/win32.h"

namespace {

std::string CurrentDir() {
  char buf[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  return std::string(buf, n);
}

TEST(CurrentDirectory, KeepsTheTextAsGivenMadeAbsolute) {
  TestMachine m;
  m.Folder('C', "RECYCLED/Dc5/Sub");
  m.File('C', "RECYCLED/INFO2");
  EXPECT_EQ(CurrentDir(), "C:\\");
  // The letter case as given, not as on disk; separators, "." and "..",
  // trailing backslashes and relative forms normalised.
  struct {
    const char* set;
    const char* get;
  } cases[] = {
      {"C:\\RECYCLED\\dc5", "C:\\RECYCLED\\dc5"},
      {"c:\\recycled\\DC5\\", "C:\\recycled\\DC5"},
      {"c:/Recycled/./x/../dc5/", "C:\\Recycled\\dc5"},
      {"SUB", "C:\\Recycled\\dc5\\SUB"},
      {"..\\..", "C:\\Recycled"},
      {"\\recycled\\Dc5", "C:\\recycled\\Dc5"},
      {"C:\\", "C:\\"},
      {"C:\\RECYCLED", "C:\\RECYCLED"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SetCurrentDirectoryA(c.set)) << c.set;
    EXPECT_EQ(CurrentDir(), c.get) << c.set;
  }

  // Failures keep the current directory.
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\RECYCLED\\nothing"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SetCurrentDirectoryA("INFO2"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIRECTORY);
  EXPECT_FALSE(SetCurrentDirectoryA("Q:\\"));
  EXPECT_EQ(CurrentDir(), "C:\\RECYCLED");

  // A small buffer: the size needed, NUL included, and nothing written.
  char small[5] = "zzzz";
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), 12u);
  EXPECT_STREQ(small, "zzzz");
  char oneShort[11];
  EXPECT_EQ(GetCurrentDirectoryA(sizeof oneShort, oneShort), 12u);
  char fits[12];
  EXPECT_EQ(GetCurrentDirectoryA(sizeof fits, fits), 11u);
  EXPECT_STREQ(fits, "C:\\RECYCLED");

  // The current directory (or one above it) cannot be removed.
  ASSERT_TRUE(SetCurrentDirectoryA("Dc5"));
  EXPECT_FALSE(RemoveDirectoryA("C:\\RECYCLED\\Dc5"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  EXPECT_TRUE(RemoveDirectoryA("C:\\RECYCLED\\dc5\\sub"));
  EXPECT_TRUE(RemoveDirectoryA("C:\\RECYCLED\\Dc5"));
}

TEST(Files, MoveWithinAndAcrossDrives) {
  emu::MachineSpec desc;
  desc.drives = {{'C', DRIVE_FIXED, "drives/C"}, {'D', DRIVE_FIXED, "drives/D"}};
  TestMachine m(desc);
  m.File('C', "Work/a.txt", "alpha");
  m.File('C', "Work/Sub/b.txt", "beta");
  m.File('C', "Other.txt", "o");
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  utimensat(AT_FDCWD, m.Host('C', "Work/a.txt").c_str(), times, 0);

  EXPECT_TRUE(MoveFileA("C:\\work\\A.TXT", "D:\\a.txt"));  // a file may change drives
  EXPECT_EQ(m.Read('D', "a.txt"), "alpha");
  EXPECT_FALSE(m.Exists('C', "Work/a.txt"));
  struct stat st;
  ASSERT_EQ(stat(m.Host('D', "a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);

  EXPECT_FALSE(MoveFileA("C:\\Work", "D:\\Work"));  // a folder may not
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_SAME_DEVICE);
  EXPECT_TRUE(MoveFileA("C:\\Work", "C:\\Moved"));
  EXPECT_EQ(m.Read('C', "Moved/Sub/b.txt"), "beta");
  EXPECT_TRUE(GetFileAttributesA("C:\\moved\\sub\\B.TXT") != INVALID_FILE_ATTRIBUTES);

  EXPECT_FALSE(MoveFileA("C:\\Other.txt", "C:\\Moved\\Sub\\b.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(MoveFileA("C:\\None.txt", "C:\\x.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(MoveFileA("C:\\Other.txt", "C:\\NoFolder\\x.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(MoveFileA("C:\\Other.txt", "C:\\OTHER.TXT"));  // a change of case only
  EXPECT_TRUE(m.Exists('C', "OTHER.TXT"));
  EXPECT_FALSE(m.Exists('C', "Other.txt"));
}

TEST(Files, DeleteCopyAndFolders) {
  TestMachine m;
  m.File('C', "ro.txt", "r");
  m.File('C', "a.txt", "new");
  m.File('C', "b.txt", "old");
  ASSERT_TRUE(SetFileAttributesA("C:\\RO.TXT", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA("C:\\ro.txt"), (DWORD)(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_FALSE(DeleteFileA("C:\\ro.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  ASSERT_TRUE(SetFileAttributesA("C:\\RO.TXT", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA("C:\\ro.txt"));
  EXPECT_FALSE(DeleteFileA("C:\\ro.txt"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

  EXPECT_FALSE(CopyFileA("C:\\a.txt", "C:\\B.TXT", TRUE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
  EXPECT_EQ(m.Read('C', "b.txt"), "old");
  EXPECT_TRUE(CopyFileA("C:\\a.txt", "C:\\B.TXT", FALSE));
  EXPECT_EQ(m.Read('C', "b.txt"), "new");
  EXPECT_TRUE(CopyFileA("C:\\a.txt", "C:\\c.txt", TRUE));
  EXPECT_EQ(m.Read('C', "c.txt"), "new");

  EXPECT_TRUE(CreateDirectoryA("C:\\Dir", nullptr));
  EXPECT_FALSE(CreateDirectoryA("C:\\DIR", nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryA("C:\\No\\Dir", nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(CopyFileA("C:\\a.txt", "C:\\dir\\a.txt", TRUE));
  EXPECT_FALSE(DeleteFileA("C:\\dir"));
  EXPECT_FALSE(RemoveDirectoryA("C:\\dir"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIR_NOT_EMPTY);
  EXPECT_TRUE(DeleteFileA("C:\\DIR\\A.TXT"));
  EXPECT_TRUE(RemoveDirectoryA("C:\\dir"));
  EXPECT_FALSE(m.Exists('C', "Dir"));
}

TEST(Files, DriveTypesComeFromTheDescription) {
  emu::MachineSpec desc;
  desc.drives = {{'C', DRIVE_FIXED, "drives/C"}, {'E', DRIVE_CDROM, "drives/E"},
                 {'F', DRIVE_REMOTE, "drives/F"}, {'A', DRIVE_REMOVABLE, "drives/A"}};
  TestMachine m(desc);
  EXPECT_EQ(GetDriveTypeA("C:\\"), (UINT)DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("c:"), (UINT)DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("E:\\"), (UINT)DRIVE_CDROM);
  EXPECT_EQ(GetDriveTypeA("F:\\"), (UINT)DRIVE_REMOTE);
  EXPECT_EQ(GetDriveTypeA("A:\\"), (UINT)DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveTypeA("D:\\"), (UINT)DRIVE_NO_ROOT_DIR);
}

TEST(Files, TimesConvertInUtc) {
  SYSTEMTIME st{2001, 9, 0, 9, 1, 46, 40, 500};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  uint64_t ticks = ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
  EXPECT_EQ(ticks, (1000000000ULL + 11644473600ULL) * 10000000ULL + 5000000ULL);
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wYear, 2001);
  EXPECT_EQ(back.wMonth, 9);
  EXPECT_EQ(back.wDay, 9);
  EXPECT_EQ(back.wDayOfWeek, 0);  // a Sunday
  EXPECT_EQ(back.wHour, 1);
  EXPECT_EQ(back.wMilliseconds, 500);
  FILETIME zero{0, 0};
  ASSERT_TRUE(FileTimeToSystemTime(&zero, &back));
  EXPECT_EQ(back.wYear, 1601);
  EXPECT_EQ(back.wDayOfWeek, 1);
  FILETIME bad{0, 0x80000000u};
  EXPECT_FALSE(FileTimeToSystemTime(&bad, &back));
  SYSTEMTIME feb30{2001, 2, 0, 30, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&feb30, &ft));
  EXPECT_EQ(CompareFileTime(&zero, &ft), -1);
  EXPECT_EQ(CompareFileTime(&ft, &zero), 1);
  EXPECT_EQ(CompareFileTime(&ft, &ft), 0);
}

}  // namespace
