// The demo machines hold what a newcomer and the scenario tests expect to
// find: full bins made by the shell, with the oddities real bins show.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/emu/shell.h"
#include "tools/demo_machine.h"

namespace {

namespace fs = std::filesystem;
using emu::shell::IndexRecord;

struct DemoDir {
  DemoDir() {
    // mkdtemp fills in the X's in place. On failure path stays empty and the build that follows
    // fails.
    std::string tmpl = (fs::temp_directory_path() / "rbdemo-XXXXXX").string();
    path = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~DemoDir() {
    std::error_code ec;
    // The error_code form reports failures through ec instead of throwing, so cleanup cannot throw
    // from the destructor.
    fs::remove_all(path, ec);
  }
  std::string path;
};

std::vector<IndexRecord> Records(const std::string& folder) {
  const auto format = emu::shell::FormatOf(emu::Machine());
  std::string index;
  EXPECT_TRUE(emu::shell::ReadFileBytes(folder + "\\" + format.indexName, index)) << folder;
  std::vector<IndexRecord> out;
  // Records are read from offset 20 in steps of recordSize, and a trailing partial record is
  // ignored. A missing index fails the expectation and gives an empty list.
  for (size_t at = 20; at + format.recordSize <= index.size(); at += format.recordSize)
    out.push_back(emu::shell::UnpackRecord(index.data() + at, format.recordSize));
  return out;
}

bool Exists(const std::string& winPath) {
  return GetFileAttributesA(winPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string StoredPath(const std::string& folder, const IndexRecord& r) {
  return folder + "\\" +
         emu::shell::StoredName(r.ansiPath[0], r.recordNumber,
                                emu::shell::StoredExtension(r.ansiPath));
}

// What every demo bin shows: live items, one gone record, one record whose
// stored file vanished, an orphan, items deleted together, a name deleted
// twice, names outside ASCII.
void ExpectRealisticBin(const std::string& folder) {
  // At least 15 records are needed, since the document life alone puts nineteen deletions on C:.
  const auto records = Records(folder);
  ASSERT_GE(records.size(), 15u);
  int gone = 0, lost = 0, live = 0, nonAscii = 0;
  std::map<uint64_t, int> byTime;
  std::map<std::string, int> byPath;
  for (const auto& r : records) {
    // Purged and restored entries leave records with an empty ANSI path; they are counted as gone
    // and left out of the other tallies.
    if (r.ansiPath.empty()) {
      ++gone;
      continue;
    }
    // A record whose stored file is missing counts as lost; exactly one is planned, the
    // StoredFileLost entry.
    Exists(StoredPath(folder, r)) ? ++live : ++lost;
    // Bytes of the ANSI path and UTF-16 units of the wide path at 0x80 or above both count.
    for (unsigned char c : r.ansiPath) nonAscii += c >= 0x80;
    for (char16_t c : r.widePath) nonAscii += c >= 0x80;  // XP: short ANSI form
    // The 64-bit tick count is the key, so records deleted at one instant share one entry; the
    // shortcuts, the pictures, and the downloads folder with setup[1].exe give at least two such
    // instants.
    byTime[uint64_t{r.deletionTime.dwHighDateTime} << 32 | r.deletionTime.dwLowDateTime]++;
    byPath[r.ansiPath]++;
  }
  EXPECT_GE(gone, 1);  // purged, and one restored
  EXPECT_EQ(1, lost);
  EXPECT_GE(live, 12);
  EXPECT_GT(nonAscii, 0);
  int sharedTimes = 0, twice = 0;
  for (const auto& [time, n] : byTime) sharedTimes += n > 1;
  // report.txt, deleted twice, fills this.
  for (const auto& [path, n] : byPath) twice += n > 1;
  EXPECT_GE(sharedTimes, 2);
  EXPECT_GE(twice, 1);
  // The plan's orphan must still sit in the folder without a record.
  EXPECT_TRUE(Exists(folder + "\\Dc999.tmp"));
}

TEST(DemoMachine, Windows98MachineHasRealisticBins) {
  DemoDir dir;
  ASSERT_TRUE(demo::Build(dir.path, demo::Windows98Plan()));
  EXPECT_EQ(DWORD{VER_PLATFORM_WIN32_WINDOWS}, emu::Machine().platformId);
  ExpectRealisticBin("C:\\RECYCLED");
  // The five SecondDrive deletions.
  EXPECT_EQ(5u, Records("D:\\RECYCLED").size());
  EXPECT_EQ(UINT{DRIVE_CDROM}, GetDriveTypeA("E:\\"));
  EXPECT_TRUE(Exists("C:\\Temp\\notes.txt"));
  // The restored item is back at its original path, while its record counts as gone.
  EXPECT_TRUE(Exists("C:\\Temp\\restore-me.txt"));  // restored through the shell
}

TEST(DemoMachine, XpMachineHasTwoUsersAndAFatDrive) {
  DemoDir dir;
  const demo::Plan plan = demo::WindowsXpPlan();
  ASSERT_TRUE(demo::Build(dir.path, plan));
  // Build leaves the machine open under the description's SID.
  EXPECT_EQ(plan.desc.userSid, emu::Machine().userSid);
  ExpectRealisticBin("C:\\RECYCLER\\" + plan.users[0].sid);
  EXPECT_EQ(4u, Records("C:\\RECYCLER\\" + plan.users[1].sid).size());
  const auto shared = Records("D:\\RECYCLED");
  ASSERT_EQ(5u, shared.size());
  // Records in the shared folder on XP carry a wide path.
  EXPECT_FALSE(shared[0].widePath.empty());

  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                          "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList", 0,
                          KEY_ENUMERATE_SUB_KEYS, &key));
  std::vector<std::string> sids;
  char name[256];
  // Subkeys are enumerated until RegEnumKeyA fails; every planned user's SID must be among them.
  for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
    sids.push_back(name);
  RegCloseKey(key);
  for (const auto& user : plan.users)
    EXPECT_NE(sids.end(), std::find(sids.begin(), sids.end(), user.sid)) << user.sid;
}

}  // namespace
