/*
 * Tests recycle folder discovery on emulated machines, each built from a MachineSetup of platform,
 * drives, folders, files and profile names. Each case calls both exports, OSInfoRecPath_ and
 * OSInfoRecPath, and compares their lists, or reads the debug log that the logging export writes.
 * Parameter tables cover Win95, Win32s, NT and an unknown platform. The limit test builds enough
 * NT user folders to overflow a 2048-byte list and checks that both exports cut it only where an
 * entry ends.
 */
#include "recycle/discovery.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/exports.h"
#include "tests/module_support.h"
#include "tests/test_machine.h"

namespace {

// Profile names shaped like security identifiers; the same strings name the profile list entries
// and the user subfolders created under RECYCLER or RECYCLED.
const std::string kS1 = "S-1-5-21-1-1000";
const std::string kS2 = "S-1-5-21-1-1001";

// Each drive is backed by a host folder "drives/<letter>"; the type defaults to fixed, so only
// drives given another type are passed over by discovery.
emu::DriveSpec Drive(char letter, UINT type = DRIVE_FIXED) {
  return {letter, type, std::string("drives/") + letter};
}

// Folder and file paths are relative to the drive root, with "/" between parts; each file gets the
// content "x".
struct MachineSetup {
  DWORD platform;
  std::vector<emu::DriveSpec> drives;
  std::vector<std::pair<char, std::string>> folders;
  std::vector<std::pair<char, std::string>> files;
  std::vector<std::string> profiles;
};

// The machine is described first, from the win98 description with platform and drives overridden.
// Module state is reset once the folders, files and profiles exist, and again on destruction, so
// no case sees state left by another.
struct Machine {
  explicit Machine(const MachineSetup& s) : m(Desc(s)) {
    for (const auto& [letter, path] : s.folders) m.Folder(letter, path);
    for (const auto& [letter, path] : s.files) m.File(letter, path, "x");
    AddProfiles(s.profiles);
    ResetModuleState();
  }
  static emu::MachineSpec Desc(const MachineSetup& s) {
    emu::MachineSpec desc = emu::MachineDesc("win98");
    desc.platformId = s.platform;
    desc.drives = s.drives;
    return desc;
  }
  ~Machine() { ResetModuleState(); }
  TestMachine m;
};

// Calls DiscoverRecyclePaths directly with a buffer of `size` bytes and logging off, so a test can
// pick a buffer larger or smaller than the export's 2048.
std::string List(size_t size = 2048) {
  std::vector<char> out(size, '\0');
  DiscoverRecyclePaths(out.data(), out.size(), false);
  return out.data();
}

// `list` holds what OSInfoRecPath_ writes, with every entry followed by ";"; `silent` holds what
// OSInfoRecPath returns, whose NT entries are preceded by ";" instead.
struct ListCase {
  const char* name;
  MachineSetup setup;
  std::string list;    // OSInfoRecPath_
  std::string silent;  // OSInfoRecPath
};

class DiscoveryLists : public ::testing::TestWithParam<ListCase> {};

// `out` starts empty, so an export that finds nothing compares equal to "".
TEST_P(DiscoveryLists, BothExportsGiveTheirList) {
  const ListCase& c = GetParam();
  Machine machine(c.setup);
  char out[2048];
  out[0] = '\0';
  OSInfoRecPath_(out);
  EXPECT_EQ(out, c.list);
  EXPECT_EQ(OSInfoRecPath(), c.silent);
}

// A: and B: are fixed drives, but discovery starts at C:. D:, F: and G: are not fixed. With
// RECYCLED on every drive, only C: and E: are listed: "C:\RECYCLED;E:\RECYCLED;".
const std::vector<emu::DriveSpec> kMixedDrives = {
    Drive('A'), Drive('B'), Drive('C'), Drive('D', DRIVE_CDROM),
    Drive('E'), Drive('F', DRIVE_REMOTE), Drive('G', DRIVE_REMOVABLE)};
const std::vector<std::pair<char, std::string>> kRecycledEverywhere = {
    {'A', "RECYCLED"}, {'B', "RECYCLED"}, {'C', "RECYCLED"}, {'D', "RECYCLED"},
    {'E', "RECYCLED"}, {'F', "RECYCLED"}, {'G', "RECYCLED"}};

// Worked case, NtOtherDrives. C: has no folder, so the silent list opens with ";D:\RECYCLED". E:
// has RECYCLER, so only its profile subfolder follows, and RECYCLER itself is never listed. The
// logging list takes D: and E: alike, each folder and then its subfolder.
INSTANTIATE_TEST_SUITE_P(
    Platforms, DiscoveryLists,
    ::testing::Values(
        // Only fixed drives from C: on; A:, B:, CD-ROM, network and
        // removable drives are passed over.
        ListCase{"Win95FixedDrivesOnly",
                 {VER_PLATFORM_WIN32_WINDOWS, kMixedDrives, kRecycledEverywhere, {}, {}},
                 "C:\\RECYCLED;E:\\RECYCLED;", "C:\\RECYCLED;E:\\RECYCLED;"},
        ListCase{"Win32sFixedDrivesOnly",
                 {VER_PLATFORM_WIN32s, kMixedDrives, kRecycledEverywhere, {}, {}},
                 "C:\\RECYCLED;E:\\RECYCLED;", "C:\\RECYCLED;E:\\RECYCLED;"},
        ListCase{"Win95NoFolder", {VER_PLATFORM_WIN32_WINDOWS, {Drive('C')}, {}, {}, {}}, "", ""},
        ListCase{"Win95RecyclerIsNotLooked",
                 {VER_PLATFORM_WIN32_WINDOWS, {Drive('C')}, {{'C', "RECYCLER"}}, {}, {}},
                 "", ""},
        // Any entry of the name counts, a plain file too.
        ListCase{"Win95PlainFileCounts",
                 {VER_PLATFORM_WIN32_WINDOWS, {Drive('C')}, {}, {{'C', "RECYCLED"}}, {}},
                 "C:\\RECYCLED;", "C:\\RECYCLED;"},
        ListCase{"NtRecyclerWithProfiles",
                 {VER_PLATFORM_WIN32_NT, {Drive('C')},
                  {{'C', "RECYCLER/" + kS1}}, {}, {kS1, kS2}},
                 "C:\\RECYCLER;C:\\RECYCLER\\" + kS1 + ";",
                 "C:\\RECYCLER;C:\\RECYCLER\\" + kS1},
        // RECYCLED wins for the logging export, RECYCLER for the silent one.
        ListCase{"NtBothFolders",
                 {VER_PLATFORM_WIN32_NT, {Drive('C')},
                  {{'C', "RECYCLED/" + kS1}, {'C', "RECYCLER/" + kS2}}, {}, {kS1, kS2}},
                 "C:\\RECYCLED;C:\\RECYCLED\\" + kS1 + ";",
                 "C:\\RECYCLER;C:\\RECYCLER\\" + kS2},
        // Past C: the silent export lists RECYCLED as ";"+path, never
        // RECYCLER itself, and starts with ";" when C: has no folder.
        ListCase{"NtOtherDrives",
                 {VER_PLATFORM_WIN32_NT, {Drive('C'), Drive('D'), Drive('E')},
                  {{'D', "RECYCLED/" + kS1}, {'E', "RECYCLER/" + kS1}}, {}, {kS1}},
                 "D:\\RECYCLED;D:\\RECYCLED\\" + kS1 + ";E:\\RECYCLER;E:\\RECYCLER\\" + kS1 + ";",
                 ";D:\\RECYCLED;D:\\RECYCLED\\" + kS1 + ";E:\\RECYCLER\\" + kS1},
        ListCase{"NtNoFolder",
                 {VER_PLATFORM_WIN32_NT, {Drive('C'), Drive('D')}, {}, {}, {kS1}}, "", ""},
        ListCase{"NtWithoutProfileList",
                 {VER_PLATFORM_WIN32_NT, {Drive('C')}, {{'C', "RECYCLER/" + kS1}}, {}, {}},
                 "C:\\RECYCLER;", "C:\\RECYCLER"},
        ListCase{"NtNetworkDriveSkipped",
                 {VER_PLATFORM_WIN32_NT, {Drive('C'), Drive('N', DRIVE_REMOTE)},
                  {{'N', "RECYCLER/" + kS1}}, {}, {kS1}},
                 "", ""},
        // A profile name too long for a candidate path is refused, not cut.
        ListCase{"NtOverlongProfileRefused",
                 {VER_PLATFORM_WIN32_NT, {Drive('C')},
                  {{'C', "RECYCLER/" + std::string(250, 'L')}, {'C', "RECYCLER/" + kS1}},
                  {}, {std::string(250, 'L'), kS1}},
                 "C:\\RECYCLER;C:\\RECYCLER\\" + kS1 + ";",
                 "C:\\RECYCLER;C:\\RECYCLER\\" + kS1},
        // An unknown system finds nothing anywhere.
        ListCase{"UnknownPlatform",
                 {7, {Drive('C')}, {{'C', "RECYCLED"}, {'C', "RECYCLER/" + kS1}}, {}, {kS1}},
                 "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines of the log for each drive letter from `first` to Z:.
std::vector<std::string> DriveLines(char first) {
  // Every letter from `first` to Z: gets a "Drive:" line, whether or not the drive exists or is
  // fixed.
  std::vector<std::string> lines;
  for (char c = first; c <= 'Z'; ++c) lines.push_back(std::string("Drive: ") + c + ":\\");
  return lines;
}

// Flattens the groups of lines in order into one expected log.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The log's expected lines, as the text split at CRLF.
struct LogCase {
  const char* name;
  MachineSetup setup;
  std::vector<std::string> lines;
};

class DiscoveryLog : public ::testing::TestWithParam<LogCase> {};

// DebugMode set to 1 makes the export write its log; the log is then read from C:'s host folder.
TEST_P(DiscoveryLog, WritesItsLinesWithCrLf) {
  const LogCase& c = GetParam();
  Machine machine(c.setup);
  Opt.DebugMode = 1;
  char out[2048] = "";
  OSInfoRecPath_(out);
  auto text = ReadWholeFile(machine.m.Drive('C') + "/Trove.Dbg");
  ASSERT_TRUE(text);
  EXPECT_EQ(CrLfLines(*text), c.lines);
}

// In UnknownPlatform, no platform name is written, so "Version: " has no line end and runs into
// "Drive: C:\". In Win32s, only the drive lines are logged, and the closing label gives the list.
INSTANTIATE_TEST_SUITE_P(
    Platforms, DiscoveryLog,
    ::testing::Values(
        LogCase{"Win95",
                {VER_PLATFORM_WIN32_WINDOWS, {Drive('C'), Drive('D', DRIVE_CDROM), Drive('E')},
                 {{'C', "RECYCLED"}, {'E', "RECYCLED"}}, {}, {}},
                Join({{"Version: Win95", "Drive: C:\\", "Analized: C:\\",
                       "Found: C:\\RECYCLED;", "Drive: D:\\", "Drive: E:\\",
                       "Analized: E:\\", "Found: E:\\RECYCLED;"},
                      DriveLines('F'),
                      {"", "FoundNT RecycleR: C:\\RECYCLED;E:\\RECYCLED;"}})},
        LogCase{"NtRecyclerAndProfiles",
                {VER_PLATFORM_WIN32_NT, {Drive('C')}, {{'C', "RECYCLER/" + kS1}}, {},
                 {kS1, kS2}},
                Join({{"Version: WinNT", "Drive: C:\\", "Analized: C:\\",
                       "FoundNT RecycleR: C:\\RECYCLER", "FoundNT In Registry: " + kS1,
                       "FoundNT In Registry And Disk: C:\\RECYCLER\\" + kS1 + ";",
                       "FoundNT In Registry: " + kS2},
                      DriveLines('D'),
                      {"", "FoundNT RecycleR: C:\\RECYCLER;C:\\RECYCLER\\" + kS1 + ";"}})},
        LogCase{"NtRecycledAndEmptyDrive",
                {VER_PLATFORM_WIN32_NT, {Drive('C'), Drive('E')}, {{'C', "RECYCLED"}}, {}, {}},
                Join({{"Version: WinNT", "Drive: C:\\", "Analized: C:\\",
                       "FoundNT RecycleD: C:\\RECYCLED", "Drive: D:\\", "Drive: E:\\",
                       "Analized: E:\\", "FoundNT No Recycle Here  "},
                      DriveLines('F'),
                      {"", "FoundNT RecycleR: C:\\RECYCLED;"}})},
        LogCase{"Win32s",
                {VER_PLATFORM_WIN32s, {Drive('C')}, {{'C', "RECYCLED"}}, {}, {}},
                Join({{"Version: Win32s"}, DriveLines('C'),
                      {"", "FoundNT RecycleR: C:\\RECYCLED;"}})},
        // The version line of an unknown system runs on into the first
        // drive line; an empty list leaves the last label alone.
        LogCase{"UnknownPlatform",
                {9, {Drive('C')}, {{'C', "RECYCLED"}}, {}, {}},
                Join({{"Version: Drive: C:\\"}, DriveLines('D'),
                      {"", "FoundNT RecycleR: "}})}),
    [](const auto& info) { return std::string(info.param.name); });

// The current directory is C:\Work, holding a 5000-byte old log. Without DebugMode it stays
// untouched. With DebugMode it is replaced whole, so no "ooo" remains, and no log appears at C:'s
// root.
TEST(DiscoveryLogFile, ReplacedInTheCurrentDirectoryAndOnlyWithDebugMode) {
  Machine machine({VER_PLATFORM_WIN32_WINDOWS, {Drive('C')}, {{'C', "RECYCLED"}, {'C', "Work"}}, {}, {}});
  const std::string log = machine.m.Drive('C') + "/Work/Trove.Dbg";
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Work"));
  machine.m.File('C', "Work/Trove.Dbg", std::string(5000, 'o'));

  char out[2048] = "";
  OSInfoRecPath_(out);  // DebugMode off: the old log stays
  EXPECT_EQ(ReadWholeFile(log)->size(), 5000u);

  Opt.DebugMode = 1;
  OSInfoRecPath_(out);
  auto text = ReadWholeFile(log);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->rfind("Version: Win95\r\n", 0), 0u);
  EXPECT_EQ(text->find("ooo"), std::string::npos);
  EXPECT_EQ(CrLfLines(*text).back(), "FoundNT RecycleR: C:\\RECYCLED;");
  EXPECT_FALSE(ReadWholeFile(machine.m.Drive('C') + "/Trove.Dbg"));
}

// Opening a stream named Trove.Dbg fails, yet the list still comes out as it would with logging
// off.
TEST(DiscoveryLogFile, NotCreatableLeavesDiscoveryUnchanged) {
  Machine machine({VER_PLATFORM_WIN32_WINDOWS, {Drive('C')}, {{'C', "RECYCLED"}}, {}, {}});
  emu::InjectFault({emu::Call::OpenStream, "Trove.Dbg"});
  Opt.DebugMode = 1;
  char out[2048] = "";
  OSInfoRecPath_(out);
  EXPECT_STREQ(out, "C:\\RECYCLED;");
  EXPECT_FALSE(ReadWholeFile(machine.m.Drive('C') + "/Trove.Dbg"));
}

// Sixty user folders make a list far longer than a stored list may be.
TEST(DiscoveryLimits, LongListsAreCutAfterTheLastWholeEntry) {
  // Each SID is 45 characters, so an entry "C:\RECYCLER\<sid>;" takes 58 bytes. Sixty of them plus
  // "C:\RECYCLER;" give 3492 bytes, past the 3000 checked below.
  MachineSetup setup{VER_PLATFORM_WIN32_NT, {Drive('C')}, {}, {}, {}};
  for (int i = 0; i < 60; ++i) {
    std::string sid = "S-1-5-21-1004336348-1177238915-682003330-" + std::to_string(1000 + i);
    setup.profiles.push_back(sid);
    setup.folders.push_back({'C', "RECYCLER/" + sid});
  }
  Machine machine(setup);
  const std::string whole = List(16384);
  ASSERT_GT(whole.size(), 3000u);

  // The exported form writes at most 2048 bytes into its caller's buffer.
  std::vector<char> out(4096, '#');
  OSInfoRecPath_(out.data());
  std::string cut = out.data();
  // The cut text keeps within 2047 characters and within one entry of that length.
  EXPECT_LE(cut.size(), 2047u);
  EXPECT_GT(cut.size(), 2047u - 60);
  EXPECT_EQ(whole.compare(0, cut.size(), cut), 0);
  // A cut falls after a ";" or just before one in the whole list, never inside an entry.
  EXPECT_TRUE(cut.back() == ';' || whole[cut.size()] == ';') << cut;
  for (size_t i = 2048; i < out.size(); ++i) ASSERT_EQ(out[i], '#') << i;

  // A smaller buffer holds fewer whole entries, never part of one.
  std::string small = List(100);
  // 12 bytes for "C:\RECYCLER;" plus 58 for the first user folder make 70, which fits in 100 with
  // the terminator. A second entry would need 128 bytes, so it is left out whole.
  EXPECT_EQ(small, "C:\\RECYCLER;C:\\RECYCLER\\" + setup.profiles[0] + ";");

  // The silent form: separators lead its entries; the cut still falls
  // next to a separator.
  std::string silent = OSInfoRecPath();
  EXPECT_LE(silent.size(), 2047u);
  EXPECT_GT(silent.size(), 2047u - 60);
  std::vector<char> wholeSilent(16384, '\0');
  DiscoverRecyclePathsSilent(wholeSilent.data(), wholeSilent.size());
  EXPECT_EQ(std::string(wholeSilent.data()).compare(0, silent.size(), silent), 0);
  EXPECT_TRUE(silent.back() == ';' || wholeSilent[silent.size()] == ';') << silent;
}

}  // namespace
