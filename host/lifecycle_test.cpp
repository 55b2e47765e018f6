/*
 * Tests the module's life as the host drives it: panels opened from each menu and refused on a
 * find list, the start directory taken at the first open and restored at every close, the view
 * mode saved on close only when asked, the menu record GetPluginInfo fills, the recycle folder
 * table released at exit, and the panel object built for each kind of system. The Lifecycle
 * fixture makes a machine with three folders, calls ResetModuleState and hands the fake host's
 * startup record to SetStartupInfo before each test, and calls ResetModuleState again afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/exports.h"
#include "host/recycled_panel.h"
#include "host/state.h"
#include "tests/module_support.h"
#include "tests/fake_host.h"
#include "tests/test_machine.h"

namespace {

struct Lifecycle : ::testing::Test {
  explicit Lifecycle(const emu::MachineSpec& desc = emu::MachineDesc("win98")) : machine(desc) {
    machine.Folder('C', "RECYCLED");
    machine.Folder('C', "Far");
    machine.Folder('C', "Other");
    ResetModuleState();
    info = host.StartupInfo();
    SetStartupInfo(&info);
  }
  ~Lifecycle() override { ResetModuleState(); }

  std::string CurrentDir() {
    char dir[2048] = "";
    GetCurrentDirectoryA(sizeof(dir), dir);
    return dir;
  }
  // Sets three navigation fields to non-empty values, so that NavigationEmpty passes only if the
  // call under test cleared them.
  void DirtyNavigation() {
    std::strcpy(Nav.RealDir, "C:\\RECYCLED\\Dc1");
    std::strcpy(Nav.TopShownDir, "C:\\Old");
    Nav.TopDeleteTime.dwLowDateTime = 5;
  }
  bool NavigationEmpty() {
    return !Nav.RealDir[0] && !Nav.ShownDir[0] && !Nav.TopRealDir[0] &&
           !Nav.TopShownDir[0] && !Nav.TopDeleteTime.dwLowDateTime &&
           !Nav.TopDeleteTime.dwHighDateTime;
  }

  TestMachine machine;
  FakeHost host;
  PluginStartupInfo info;
};

TEST_F(Lifecycle, OpensFromEveryMenuButNotFromAFindList) {
  for (int from : {OPEN_DISKMENU, OPEN_PLUGINSMENU, OPEN_SHORTCUT}) {
    DirtyNavigation();
    HANDLE h = OpenPlugin(from, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(NavigationEmpty());
    ClosePlugin(h);
  }
  // Refused, yet the navigation is emptied and the start directory taken.
  StartDir[0] = '\0';
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Far"));
  DirtyNavigation();
  // OpenPlugin empties the navigation and fills StartDir before it checks for OPEN_FINDLIST, so
  // both happen even though the result is INVALID_HANDLE_VALUE.
  EXPECT_EQ(OpenPlugin(OPEN_FINDLIST, 0), INVALID_HANDLE_VALUE);
  EXPECT_TRUE(NavigationEmpty());
  EXPECT_STREQ(StartDir, "C:\\Far");
}

TEST_F(Lifecycle, StartDirIsTakenAtTheFirstOpenAndRestoredByEveryClose) {
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Far"));
  HANDLE first = OpenPlugin(OPEN_PLUGINSMENU, 0);
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Other"));
  HANDLE second = OpenPlugin(OPEN_DISKMENU, 0);
  // StartDir is read from the current directory only while it is empty, so the second open in
  // C:\Other leaves the first one's C:\Far.
  EXPECT_STREQ(StartDir, "C:\\Far");

  ClosePlugin(second);
  EXPECT_EQ(CurrentDir(), "C:\\Far");
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\RECYCLED"));
  DirtyNavigation();
  ClosePlugin(first);
  EXPECT_EQ(CurrentDir(), "C:\\Far");
  EXPECT_TRUE(NavigationEmpty());

  // A null handle still restores the directory and the navigation.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Other"));
  DirtyNavigation();
  // PanelOf gives null here and deleting null does nothing, but ClosePlugin still goes back to
  // StartDir and empties the navigation.
  ClosePlugin(nullptr);
  EXPECT_EQ(CurrentDir(), "C:\\Far");
  EXPECT_TRUE(NavigationEmpty());
}

TEST_F(Lifecycle, ClosingSavesTheViewModeOnlyWhenAsked) {
  host.ViewMode = 6;
  // The host shows view mode 6, yet with AutoSavePanelMode 0 both the stored setting and
  // Opt.RecyclePanelMode stay at 4.
  ClosePlugin(OpenPlugin(OPEN_PLUGINSMENU, 0));  // AutoSavePanelMode 0
  EXPECT_EQ(StoredSetting("RecyclePanelMode"), "4");
  EXPECT_EQ(Opt.RecyclePanelMode, 4);

  Opt.AutoSavePanelMode = 1;
  host.Take();
  ClosePlugin(OpenPlugin(OPEN_PLUGINSMENU, 0));
  DWORD type = 0;
  EXPECT_EQ(StoredSetting("RecyclePanelMode", &type), "6");
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(Opt.RecyclePanelMode, 6);
  // The only host call logged during this open and close is a Control call with command 1.
  EXPECT_EQ(host.Take(), std::vector<std::string>{"Control\t1"});
}

TEST_F(Lifecycle, PluginInfoOffersTheMenus) {
  const struct {
    int addToDisksMenu;
    int digit;
    int diskCount;
  } cases[] = {{1, 3, 1}, {0, 2, 0}};
  for (const auto& c : cases) {
    Opt.AddToDisksMenu = c.addToDisksMenu;
    Opt.DisksMenuDigit = c.digit;
    PluginInfo pi;
    std::memset(&pi, 0x5A, sizeof(pi));
    const char* prefix = pi.CommandPrefix;
    GetPluginInfo(&pi);
    // The record is packed: copy its fields out before looking at them.
    const int structSize = pi.StructSize, diskCount = pi.DiskMenuStringsNumber;
    const int pluginCount = pi.PluginMenuStringsNumber, configCount = pi.PluginConfigStringsNumber;
    const DWORD flags = pi.Flags;
    const char* const* disk = pi.DiskMenuStrings;
    const int* numbers = pi.DiskMenuNumbers;
    const char* const* plugin = pi.PluginMenuStrings;
    const char* const* config = pi.PluginConfigStrings;
    const char* prefixAfter = pi.CommandPrefix;
    EXPECT_EQ(structSize, static_cast<int>(sizeof(PluginInfo)));
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(diskCount, c.diskCount);
    ASSERT_NE(disk, nullptr);  // filled also when not offered
    // The fake host's message text is the message number in angle brackets: 17 is the disk menu
    // entry and 16 the plugin name.
    EXPECT_STREQ(disk[0], "<17>");
    EXPECT_EQ(numbers[0], c.digit);
    EXPECT_EQ(pluginCount, 1);
    EXPECT_STREQ(plugin[0], "<16>");
    EXPECT_EQ(configCount, 1);
    EXPECT_STREQ(config[0], "<16>");
    // The pointer is still the 0x5A filler: GetPluginInfo never writes CommandPrefix.
    EXPECT_EQ(prefixAfter, prefix);
  }
}

TEST_F(Lifecycle, ConfigureOfAnotherItemAndFindListShowNothing) {
  host.Take();
  EXPECT_EQ(Configure(1), 0);
  EXPECT_EQ(Configure(-1), 0);
  // Neither call reaches the host; SetFindList answers TRUE whatever it is given.
  EXPECT_EQ(SetFindList(nullptr, nullptr, 0), TRUE);
  EXPECT_TRUE(host.Take().empty());
}

TEST_F(Lifecycle, ExitReleasesTheTableBuiltAtStart) {
  ASSERT_EQ(Folders.Count, 1);
  // The table count is still the one built by SetStartupInfo. ExitFAR must release that table even
  // though the path option changed.
  std::strcpy(Opt.PathToRecycled, "A;B;C;D");  // edited later: no effect here
  ExitFAR();
  EXPECT_EQ(Folders.Count, 0);
  EXPECT_EQ(Folders.Paths, nullptr);
  EXPECT_EQ(Folders.Stamps, nullptr);
}

// The panel object as the system it runs on makes it.
struct PanelCase {
  const char* name;
  DWORD platform;
  const char* shell32Version;
  bool hasEmptyRecycleBin;
  int recordSize;
  bool useInfo2;
};

class PanelConstruction : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelConstruction, ChoosesRecordSizeIndexNameAndShellService) {
  const PanelCase& c = GetParam();
  emu::MachineSpec desc = emu::MachineDesc("win98");
  desc.platformId = c.platform;
  desc.shell32Version = c.shell32Version;
  desc.shell32HasEmptyRecycleBin = c.hasEmptyRecycleBin;
  TestMachine machine(desc);
  ResetModuleState();
  HANDLE h = OpenPlugin(OPEN_PLUGINSMENU, 0);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  auto* panel = static_cast<RecycledPanel*>(h);
  EXPECT_EQ(panel->RecordSize, c.recordSize);
  EXPECT_EQ(panel->UseInfo2, c.useInfo2);
  EXPECT_EQ(panel->PanelItems.Items(), nullptr);
  EXPECT_EQ(panel->PanelItems.Count(), 0);
  EXPECT_NE(panel->Shell32Module, nullptr);
  EXPECT_EQ(panel->EmptyRecycleBinProc != nullptr, c.hasEmptyRecycleBin);
  ClosePlugin(h);
  ResetModuleState();
}

// In these rows, NT platforms read 800-byte records and every other platform reads 280. UseInfo2
// is true only for shell32 4.71, 4.72 and 6.0, and false for 4.0 or a missing version.
INSTANTIATE_TEST_SUITE_P(
    Systems, PanelConstruction,
    ::testing::Values(
        PanelCase{"Win32s", VER_PLATFORM_WIN32s, "4.0.950.0", false, 280, false},
        PanelCase{"Win95Shell40", VER_PLATFORM_WIN32_WINDOWS, "4.0.950.0", true, 280, false},
        PanelCase{"Win98Shell471", VER_PLATFORM_WIN32_WINDOWS, "4.71.1712.3", true, 280, true},
        PanelCase{"NtShell40", VER_PLATFORM_WIN32_NT, "4.0.1381.4", true, 800, false},
        PanelCase{"NtShell60", VER_PLATFORM_WIN32_NT, "6.0.2900.0", true, 800, true},
        PanelCase{"NoVersionResource", VER_PLATFORM_WIN32_NT, "", true, 800, false},
        // An unknown system reads records as the smaller layout, never as 0.
        PanelCase{"UnknownPlatform", 5, "4.72.3110.1", true, 280, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelConstructionFaults, WorksWithoutTheShellLibraryOrItsVersion) {
  TestMachine machine(emu::MachineDesc("win98"));
  ResetModuleState();
  // Loading the library and reading its version both fail. Opening must still succeed, with no
  // shell module, no EmptyRecycleBin entry and UseInfo2 false.
  emu::InjectFault({emu::Call::LoadLibrary, ""});
  emu::InjectFault({emu::Call::GetFileVersionInfo, ""});
  HANDLE h = OpenPlugin(OPEN_PLUGINSMENU, 0);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  auto* panel = static_cast<RecycledPanel*>(h);
  EXPECT_EQ(panel->Shell32Module, nullptr);
  EXPECT_EQ(panel->EmptyRecycleBinProc, nullptr);
  EXPECT_FALSE(panel->UseInfo2);
  ClosePlugin(h);
  ResetModuleState();
}

}  // namespace
