/*
 * Checks that the system calls report what the machine description says: the version fields, the
 * shell library as a loadable module with its one export, its version resource, and the round trip
 * of a full description through emu::Machine(). Each test builds a TestMachine from a spec, calls
 * the Win32 functions directly and compares against the spec's values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/test_machine.h"
#include "platform/win32.h"

namespace {

TEST(System, VersionComesFromTheDescription) {
  emu::MachineSpec desc;
  desc.platformId = 7;
  desc.majorVersion = 5;
  desc.minorVersion = 1;
  desc.buildNumber = 2600;
  TestMachine m(desc);
  OSVERSIONINFOA info{};
  // 100 is below sizeof(OSVERSIONINFOA), which is 148: five DWORDs plus the 128-byte service-pack
  // text. So the first call must fail.
  info.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExA(&info));
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, 7u);
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_EQ(info.dwBuildNumber, 2600u);
}

TEST(System, TheShellLibraryAsDescribed) {
  emu::MachineSpec desc;
  desc.shell32Version = "4.72.3110.1";
  TestMachine m(desc);
  HMODULE shell = LoadLibraryA("SHELL32.DLL");
  ASSERT_NE(shell, nullptr);
  // The name's case does not matter; both loads give the one module handle.
  EXPECT_EQ(LoadLibraryA("shell32.dll"), shell);
  EXPECT_EQ(GetProcAddress(shell, "SHEmptyRecycleBinA"), (FARPROC)(void (*)())&SHEmptyRecycleBinA);
  EXPECT_EQ(GetProcAddress(shell, "SHEmptyRecycleBinW"), nullptr);
  EXPECT_TRUE(FreeLibrary(shell));
  EXPECT_EQ(LoadLibraryA("kernel32.dll"), nullptr);

  // Starts at 1 so the size call's zeroing of the handle is exercised.
  DWORD handle = 1;
  DWORD size = GetFileVersionInfoSizeA("C:\\WINDOWS\\SYSTEM\\Shell32.dll", &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA("shell32.dll", handle, size, block.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", (LPVOID*)&fixed, &len));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // From "4.72.3110.1": major 4 in the high word and minor 72 in the low one; build 3110 and
  // revision 1 likewise in LS.
  EXPECT_EQ(fixed->dwFileVersionMS, (4u << 16) | 72u);
  EXPECT_EQ(fixed->dwFileVersionLS, (3110u << 16) | 1u);
  EXPECT_EQ(GetFileVersionInfoSizeA("user32.dll", &handle), 0u);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_TYPE_NOT_FOUND);

  // With a LoadLibrary fault on "shell32" injected, the next load fails even though the name
  // matches.
  emu::InjectFault({emu::Call::LoadLibrary, "shell32", 0, 1, ERROR_MOD_NOT_FOUND});
  EXPECT_EQ(LoadLibraryA("shell32.dll"), nullptr);
}

TEST(System, OldShellWithoutVersionOrEmptyFunction) {
  emu::MachineSpec desc;
  desc.shell32Version = "";
  desc.shell32HasEmptyRecycleBin = false;
  TestMachine m(desc);
  // The short name still loads the module, but the description denies the export, so
  // GetProcAddress gives null.
  EXPECT_EQ(GetProcAddress(LoadLibraryA("shell32"), "SHEmptyRecycleBinA"), nullptr);
  DWORD handle;
  EXPECT_EQ(GetFileVersionInfoSizeA("SHELL32.DLL", &handle), 0u);
}

TEST(System, MachineDescriptionRoundTrips) {
  // A drive folder outside the machine folder, named by its absolute path.
  std::string elsewhere =
      (std::filesystem::temp_directory_path() / "rbemu-elsewhere-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed.
  ASSERT_NE(mkdtemp(elsewhere.data()), nullptr);
  emu::MachineSpec desc;
  desc.platformId = VER_PLATFORM_WIN32_NT;
  desc.ansiCodePage = 932;
  desc.oemCodePage = 932;
  desc.userSid = "S-1-5-21-1-2-3-1000";
  desc.drives = {{'C', DRIVE_FIXED, "drives/C"}, {'D', DRIVE_REMOVABLE, elsewhere}};
  TestMachine m(desc);
  const emu::MachineSpec& read = emu::Machine();
  EXPECT_EQ(read.platformId, (DWORD)VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(read.ansiCodePage, 932u);
  EXPECT_EQ(read.userSid, "S-1-5-21-1-2-3-1000");
  ASSERT_EQ(read.drives.size(), 2u);
  EXPECT_EQ(read.drives[1].letter, 'D');
  EXPECT_EQ(read.drives[1].type, (UINT)DRIVE_REMOVABLE);
  EXPECT_EQ(read.drives[1].folder, elsewhere);
  EXPECT_EQ(emu::MachineDir(), m.Dir);

  // A folder with no machine in it cannot be opened.
  EXPECT_FALSE(emu::OpenMachine(m.Dir + "/nothing-here"));
  // After the failed open, drive C: is expected to report no root.
  EXPECT_EQ(GetDriveTypeA("C:\\"), (UINT)DRIVE_NO_ROOT_DIR);
  std::filesystem::remove_all(elsewhere);
}

}  // namespace
