// What the host opens at start-up: a machine whose files or drive folders
// cannot be read is refused with a reason, never run as an empty one.
#include "emuhost/core/machine_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/test_machine.h"

namespace {

namespace fs = std::filesystem;

// Each case damages a copy of a fresh test machine in one way, then checks that PrepareMachine
// refuses it and that the error begins with that case's reason.
TEST(PrepareMachine, RefusesWhatCannotBeReadNamingIt) {
  struct Case {
    const char* what;
    // Gets the copied folder's path; the captureless lambdas below convert to this function
    // pointer.
    void (*spoil)(const std::string& dir);
    const char* reason;
  } cases[] = {
      {"machine file is a folder",
       [](const std::string& dir) {
         // The file is removed first so that create_directory can put a folder under the same name
         // in its place.
         fs::remove(dir + "/machine.ini");
         fs::create_directory(dir + "/machine.ini");
       },
       "cannot read machine file "},
      {"machine file missing", [](const std::string& dir) { fs::remove(dir + "/machine.ini"); },
       "cannot read machine file "},
      {"registry is a folder",
       [](const std::string& dir) {
         // Same pattern as for machine.ini: remove, then a folder of the same name.
         fs::remove(dir + "/registry.reg");
         fs::create_directory(dir + "/registry.reg");
       },
       "cannot read registry file "},
      {"drive folder missing",
       [](const std::string& dir) { std::ofstream(dir + "/machine.ini", std::ios::app) << "drive.D=fixed,nowhere\n"; },
       "cannot open machine "},
      {"malformed value",
       [](const std::string& dir) { std::ofstream(dir + "/machine.ini", std::ios::app) << "codepage.oem=0\n"; },
       "cannot open machine "},
      {"no machine folder", [](const std::string& dir) { fs::remove_all(dir); }, "no machine folder "},
  };
  for (const Case& c : cases) {
    // A new TestMachine per case, so one case's damage never carries into the next.
    TestMachine machine(emu::MachineDesc("win98"));
    std::string copy = machine.Dir + "-copy";
    // The damage goes to the copy, leaving machine.Dir as TestMachine made it.
    fs::copy(machine.Dir, copy, fs::copy_options::recursive);
    c.spoil(copy);
    std::string error;
    EXPECT_FALSE(PrepareMachine(copy, error)) << c.what;
    // rfind with position 0 only tries a match at the start, so a result of 0 means `error` begins
    // with the reason.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.what << ": " << error;
    // The machine's own checks name the line of machine.ini at fault.
    if (std::string(c.reason) == "cannot open machine ") {
      // Only the appended drive.D and codepage.oem lines reach the machine's own checks, so only
      // their errors must name the line.
      EXPECT_NE(error.find(": machine.ini line "), std::string::npos) << c.what << ": " << error;
    }
    std::error_code ec;
    // The error_code overload keeps cleanup from throwing, including after "no machine folder" has
    // already removed the copy.
    fs::remove_all(copy, ec);
  }
}

TEST(PrepareMachine, OpensAWholeMachineAndOneWithoutARegistry) {
  TestMachine machine(emu::MachineDesc("win98"));
  std::string error;
  EXPECT_TRUE(PrepareMachine(machine.Dir, error)) << error;
  // A registry.reg that is absent is accepted, unlike one that is a folder.
  fs::remove(machine.Dir + "/registry.reg");
  EXPECT_TRUE(PrepareMachine(machine.Dir, error)) << error;
}

// Real disks given by their folders: what the disks hold decides the kind
// of machine and its user, unless an option says otherwise.
TEST(PrepareDriveMachine, TakesThePlatformAndUserFromTheDisks) {
  TestMachine scratch;  // a temporary folder to lay the disks in
  std::string base = scratch.Dir + "-disks";
  // Two recyclers differing only in case, each with its own SID; the second case expects 1001 from
  // RECYCLER unless desc.sid names 1003.
  fs::create_directories(base + "/xp/Recycler/S-1-5-21-9-9-9-1003");
  fs::create_directories(base + "/xp/RECYCLER/S-1-5-21-9-9-9-1001");
  // A disk holding only Recycled leads to VER_PLATFORM_WIN32_WINDOWS with no SID expected.
  fs::create_directories(base + "/old/Recycled");
  fs::create_directories(base + "/empty");
  struct Case {
    std::vector<std::pair<char, std::string>> drives;
    // -1 leaves the choice to the disks; the fourth case gives 1 and gets
    // VER_PLATFORM_WIN32_WINDOWS even on the xp disk, while the SID still comes from it.
    int platform;
    std::string sid;
    DWORD wantPlatform;
    std::string wantSid;
  } cases[] = {
      {{{'C', base + "/old"}}, -1, "", VER_PLATFORM_WIN32_WINDOWS, ""},
      {{{'C', base + "/old"}, {'D', base + "/xp"}}, -1, "", VER_PLATFORM_WIN32_NT, "S-1-5-21-9-9-9-1001"},
      {{{'D', base + "/xp"}}, -1, "S-1-5-21-9-9-9-1003", VER_PLATFORM_WIN32_NT, "S-1-5-21-9-9-9-1003"},
      {{{'C', base + "/xp"}}, 1, "", VER_PLATFORM_WIN32_WINDOWS, "S-1-5-21-9-9-9-1001"},
      {{{'E', base + "/empty"}}, -1, "", VER_PLATFORM_WIN32_WINDOWS, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    DriveMachine desc;
    desc.drives = c.drives;
    desc.platform = c.platform;
    desc.sid = c.sid;
    // Each case gets its own machine folder: machine0, machine1, and so on.
    std::string dir = base + "/machine" + std::to_string(n++);
    std::string error;
    // ASSERT ends the test here, since the checks below read the machine this call prepared.
    ASSERT_TRUE(PrepareDriveMachine(desc, dir, error)) << error;
    EXPECT_EQ(emu::Machine().platformId, c.wantPlatform) << dir;
    if (!c.wantSid.empty()) {
      EXPECT_EQ(emu::Machine().userSid, c.wantSid) << dir;
    }
    if (c.wantPlatform == VER_PLATFORM_WIN32_NT) {
      // The NT machine knows the user as a profile.
      std::string profile = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + c.wantSid;
      HKEY key = nullptr;
      // The ProfileList key is looked up under the SID expected for this case.
      EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, profile.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS) << dir;
      if (key) RegCloseKey(key);
    }
    // Checked before drives[0] is read, so an empty list cannot be indexed.
    ASSERT_EQ(emu::Machine().drives.size(), c.drives.size());
    EXPECT_EQ(emu::Machine().drives[0].letter, c.drives[0].first);
    // The current folder is the first drive's root.
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof current, current);
    // For the first case this is "C:\\".
    EXPECT_EQ(std::string(current), std::string(1, c.drives[0].first) + ":\\");
  }
  DriveMachine missing;
  missing.drives = {{'C', base + "/nowhere"}};
  std::string error;
  // A drive whose folder does not exist is refused, and the error names the drive letter.
  EXPECT_FALSE(PrepareDriveMachine(missing, base + "/machine-missing", error));
  EXPECT_EQ(error.rfind("drive C: folder ", 0), 0u) << error;
  std::error_code ec;
  fs::remove_all(base, ec);
}

}  // namespace
