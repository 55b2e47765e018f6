// Recycling through the emulated shell: the layout each kind of machine
// writes, compared with index files taken off real Windows machines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/emu/shell.h"
#include "tests/index_file.h"
#include "tests/test_machine.h"

namespace {

// The running user of the Windows XP machine.
const std::string kSid = emu::MachineDesc("winxp").userSid;

// One machine kind together with the index layout it must produce.
struct FormatCase {
  const char* name;
  DWORD platform;
  const char* shell32;
  std::string folder;  // below C:, forward slashes
  const char* index;
  uint32_t recordSize;
  uint32_t headerVersion;
  uint32_t firstNumber;
};

TEST(ShellRecycle, EachMachineWritesItsShellsFormat) {
  const std::string user = std::string("RECYCLER/") + kSid;
  const FormatCase cases[] = {
      {"Windows 95", 1, "4.0.950.0", "RECYCLED", "INFO", 280, 0, 0},
      {"shell without version", 1, "", "RECYCLED", "INFO", 280, 0, 0},
      {"Windows 98", 1, "4.72.3110.1", "RECYCLED", "INFO2", 280, 4, 0},
      {"Windows ME", 1, "5.50.4134.100", "RECYCLED", "INFO2", 280, 5, 0},
      {"NT 4.0", 2, "4.0.1381.4", user, "INFO", 800, 2, 0},
      {"Windows 2000", 2, "5.0.3700.6705", user, "INFO2", 800, 5, 1},
      {"Windows XP", 2, "6.0.2900.2180", user, "INFO2", 800, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine m(WithShell(c.platform, c.shell32));
    // The same file deleted twice from one place, with different sizes.
    m.File('C', "Docs/Report.doc", 5000);
    // The same path is recycled twice, so the second record must get the next number and a new
    // stored name.
    ASSERT_EQ(0, Recycle("C:\\Docs\\Report.doc"));
    m.File('C', "Docs/Report.doc", 9000);
    ASSERT_EQ(0, Recycle("C:\\Docs\\Report.doc"));
    EXPECT_FALSE(m.Exists('C', "Docs/Report.doc"));

    const std::string index = m.Read('C', c.folder + "/" + c.index);
    // The file holds the 20-byte header and exactly two records.
    ASSERT_EQ(20 + 2 * c.recordSize, index.size());
    EXPECT_EQ(c.headerVersion, testbin::Le32(index, 0));
    EXPECT_EQ(2u, testbin::Le32(index, 4));
    // The header's counter holds the last number used plus one.
    EXPECT_EQ(c.firstNumber + 2, testbin::Le32(index, 8));
    EXPECT_EQ(c.recordSize, testbin::Le32(index, 12));
    // Sizes are recorded rounded up to whole clusters: 5000 becomes 8192 and 9000 becomes 12288.
    EXPECT_EQ(8192u + 12288u, testbin::Le32(index, 16));
    for (uint32_t i = 0; i < 2; ++i) {
      const size_t at = 20 + i * c.recordSize;
      EXPECT_STREQ("C:\\Docs\\Report.doc", index.c_str() + at);
      EXPECT_EQ(c.firstNumber + i, testbin::Le32(index, at + 260));
      // The drive number is the letter minus 'A'.
      EXPECT_EQ(2u, testbin::Le32(index, at + 264));  // drive C:
      EXPECT_EQ(i == 0 ? 8192u : 12288u, testbin::Le32(index, at + 276));
      const std::string stored = c.folder + "/Dc" + std::to_string(c.firstNumber + i) + ".doc";
      EXPECT_EQ(i == 0 ? 5000u : 9000u, m.Read('C', stored).size()) << stored;
    }
    if (c.recordSize == 800) {
      // The UTF-16 path starts at byte 300 (20 + 280). 38 bytes cover its 18 units plus the
      // terminator.
      EXPECT_EQ(0, std::memcmp(index.data() + 280 + 20, u"C:\\Docs\\Report.doc", 38));
    }
    EXPECT_NE(std::string::npos, m.Read('C', c.folder + "/desktop.ini")
                                     .find("{645FF040-5081-101B-9F08-00AA002F954E}"));
  }
}

// Two of the sample's own records are re-created, and each field written is compared with the real
// bytes.
TEST(ShellRecycle, Windows98RecordsMatchARealWindows98Index) {
  const std::string sample = SampleFile("INFO2-sample2");
  ASSERT_GT(sample.size(), 20u + 4 * 280) << "samples not found";
  const auto sampleRecord = [&](int i) { return sample.data() + 20 + i * 280; };
  const auto sampleTime = [&](int i) {
    uint64_t t;
    // The 8 bytes at 268 hold the FILETIME's low and high halves.
    std::memcpy(&t, sampleRecord(i) + 268, 8);
    return testbin::Ft(t);
  };
  TestMachine m(WithShell(1, "4.72.3110.1"));
  m.File('C', "My Documents/R\xC3\xA9sum\xC3\xA9.txt.txt", 20000);
  m.File('C', "WINDOWS/Desktop/Online Services/a.lnk", 300);
  m.File('C', "WINDOWS/Desktop/Online Services/Sub/b.txt", 5000);

  // The sample's own ANSI paths, deleted at the sample's times.
  FILETIME t = sampleTime(3);
  // The clock is pinned before each delete so the deletion time can match the sample's. Record 3
  // goes first and gets number 0, and record 1 gets number 1.
  emu::SetShellClock(&t);
  // A record starts with its NUL-terminated ANSI path, so passing the record pointer recycles that
  // path.
  ASSERT_EQ(0, Recycle(sampleRecord(3)));
  t = sampleTime(1);
  emu::SetShellClock(&t);
  ASSERT_EQ(0, Recycle(sampleRecord(1)));

  const std::string index = m.Read('C', "RECYCLED/INFO2");
  ASSERT_EQ(20u + 2 * 280, index.size());
  EXPECT_EQ(testbin::Le32(sample, 0), testbin::Le32(index, 0));    // format version 4
  EXPECT_EQ(testbin::Le32(sample, 12), testbin::Le32(index, 12));  // record size 280
  const int fromSample[] = {3, 1};
  for (int i = 0; i < 2; ++i) {
    const char* ours = index.data() + 20 + i * 280;
    const char* real = sampleRecord(fromSample[i]);
    EXPECT_STREQ(real, ours);
    // The 12 bytes from 264 cover the drive number and both halves of the time.
    EXPECT_EQ(0, std::memcmp(real + 264, ours + 264, 12));  // drive, time
    EXPECT_EQ(static_cast<uint32_t>(i), testbin::Le32(index, 20 + i * 280 + 260));
  }
  // 20000 bytes round up to five 4096-byte clusters, giving 20480.
  EXPECT_EQ(20480u, testbin::Le32(index, 20 + 276));
  EXPECT_EQ(12288u, testbin::Le32(index, 20 + 280 + 276));  // a folder: its files
  EXPECT_EQ(20000u, m.Read('C', "RECYCLED/Dc0.txt").size());
  // The folder is moved whole, so its contents stay below the stored name Dc1.
  EXPECT_EQ(5000u, m.Read('C', "RECYCLED/Dc1/Sub/b.txt").size());
}

TEST(ShellRecycle, Nt4AppendsToARealNt4IndexAsWindowsWould) {
  std::string sample = SampleFile("INFO-NT-en-1");
  // The sample's header holds 6 records, but its counter is ahead of them at 18.
  ASSERT_EQ(20u + 6 * 800, sample.size()) << "samples not found";
  TestMachine m(WithShell(2, "4.0.1381.4"));
  const std::string bin = std::string("RECYCLER/") + kSid;
  std::filesystem::create_directories(m.Host('C', bin));
  std::ofstream(m.Host('C', bin + "/INFO"), std::ios::binary) << sample;
  m.File('C', "WINNT/Profiles/Administrator/Desktop/IE 5.5 SP2 Full/setup.exe", 70000);
  m.File('C', "WINNT/Profiles/Administrator/Desktop/IE 5.5 SP2 Full/en/ie.cab", 4096);

  const char* real = sample.data() + 20;  // record 12 of the sample
  uint64_t ticks;
  std::memcpy(&ticks, real + 268, 8);
  FILETIME t = testbin::Ft(ticks);
  emu::SetShellClock(&t);
  // NextRecordNumber trusts the counter's 18 because it exceeds the records' highest number plus
  // one by less than 100000.
  ASSERT_EQ(0, Recycle(real));

  const std::string index = m.Read('C', bin + "/INFO");
  ASSERT_EQ(20u + 7 * 800, index.size());
  const char* ours = index.data() + 20 + 6 * 800;
  EXPECT_EQ(0, std::memcmp(real, ours, 260));              // ANSI path
  EXPECT_EQ(18u, testbin::Le32(index, 20 + 6 * 800 + 260));         // after the counter's 18
  EXPECT_EQ(0, std::memcmp(real + 264, ours + 264, 12));   // drive, time
  EXPECT_EQ(0, std::memcmp(real + 280, ours + 280, 520));  // UTF-16 path
  EXPECT_EQ(2u, testbin::Le32(index, 0));
  EXPECT_EQ(7u, testbin::Le32(index, 4));
  EXPECT_EQ(19u, testbin::Le32(index, 8));
  EXPECT_EQ(800u, testbin::Le32(index, 12));
  // 70000 bytes round to 73728 (18 clusters), and the 4096-byte cab adds one cluster.
  EXPECT_EQ(testbin::Le32(sample, 16) + 73728u + 4096u, testbin::Le32(index, 16));
  // The blank after the last dot: no extension.
  EXPECT_EQ(70000u, m.Read('C', bin + "/Dc18/setup.exe").size());
}

// The NT shell at 5.0 or above writes an 8.3 ANSI path when the long path has non-ASCII bytes,
// while the UTF-16 part keeps the long form.
TEST(ShellRecycle, XpWritesTheShortFormOfANonAsciiPath) {
  const std::string sample = SampleFile("INFO2-sample1");
  ASSERT_GT(sample.size(), 20u) << "samples not found";
  TestMachine m(WithShell(2, "6.0.2900.2180"));
  const std::string longUtf8 = "Documents and Settings/Anna/Eigene Dateien/\xC3\x9C" "bersicht.xls";
  m.File('C', longUtf8, 100);
  const std::string longAnsi = "C:\\Documents and Settings\\Anna\\Eigene Dateien\\\xDC" "bersicht.xls";
  // The path is given in ANSI: 0xDC is Ü. The file was made with its UTF-8 name.
  ASSERT_EQ(0, Recycle(longAnsi));

  const std::string bin = std::string("RECYCLER/") + kSid;
  const std::string index = m.Read('C', bin + "/INFO2");
  ASSERT_EQ(20u + 800, index.size());
  EXPECT_EQ(testbin::Le32(sample, 0), testbin::Le32(index, 0));    // 5
  EXPECT_EQ(testbin::Le32(sample, 12), testbin::Le32(index, 12));  // 800
  const std::string ansi = index.c_str() + 20;
  EXPECT_EQ(0u, ansi.rfind("C:\\DOCUME~1\\Anna\\EIGENE~1\\", 0)) << ansi;
  EXPECT_EQ(".XLS", ansi.substr(ansi.size() - 4));
  EXPECT_NE(std::string::npos, ansi.find("~1.XLS")) << ansi;
  std::u16string wide(reinterpret_cast<const char16_t*>(index.data() + 300));
  EXPECT_EQ(u"C:\\Documents and Settings\\Anna\\Eigene Dateien\\\u00DCbersicht.xls", wide);
  EXPECT_EQ(1u, testbin::Le32(index, 20 + 260));
  // The stored name takes its extension from the short ANSI path, so it is upper case.
  EXPECT_TRUE(m.Exists('C', bin + "/Dc1.XLS"));

}

// On NT, a drive that already has RECYCLED uses that folder instead of RECYCLER and the user's
// SID.
TEST(ShellRecycle, NtUsesTheSharedFolderOfADriveThatHasOne) {
  TestMachine m(WithShell(2, "5.0.3700.6705",
                        {{'C', DRIVE_FIXED, "drives/C"}, {'D', DRIVE_FIXED, "drives/D"}}));
  std::filesystem::create_directories(m.Host('D', "RECYCLED"));
  m.File('D', "Games/save.dat", 10);
  ASSERT_EQ(0, Recycle("D:\\Games\\save.dat"));
  const std::string index = m.Read('D', "RECYCLED/INFO2");
  ASSERT_EQ(20u + 800, index.size());
  EXPECT_EQ(3u, testbin::Le32(index, 20 + 264));  // drive D:
  EXPECT_TRUE(m.Exists('D', "RECYCLED/Dd1.dat"));
  EXPECT_FALSE(m.Exists('D', "RECYCLER"));
}

// These cases cover a dot in a folder name, a space after the last dot, two dots, and a leading
// dot.
TEST(ShellRecycle, StoredExtensionFollowsTheShellsRule) {
  const struct {
    const char* path;
    const char* extension;
  } cases[] = {
      {"C:\\a\\Report.doc", ".doc"},
      {"C:\\a\\R\xE9sum\xE9.txt.txt", ".txt"},
      {"C:\\a\\IE 5.5 SP2 Full", ""},
      {"C:\\a\\coreftplite[1].ansi.exe", ".exe"},
      {"C:\\dir.d\\Makefile", ""},
      {"C:\\a\\.svn", ".svn"},
      {"C:\\a\\My File.Long Ext", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.extension, emu::shell::StoredExtension(c.path)) << c.path;
  EXPECT_EQ("Dc12", emu::shell::StoredName('C', 12, ""));
  EXPECT_EQ("Dd7.Doc", emu::shell::StoredName('D', 7, ".Doc"));
}

// 0x54 includes FOF_ALLOWUNDO (0x40), and 0x14 lacks it. Each case must delete the item directly
// without making an index.
TEST(ShellRecycle, WhatCannotBeRecycledIsDeletedForGood) {
  const struct {
    const char* name;
    const char* path;
    FILEOP_FLAGS flags;
  } cases[] = {
      {"removable drive", "A:\\notes.txt", 0x54},
      {"CD-ROM drive", "E:\\notes.txt", 0x54},
      {"without undo", "C:\\notes.txt", 0x14},
      {"already in the bin", "C:\\RECYCLED\\Dc5.txt", 0x54},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine m(WithShell(1, "4.72.3110.1",
                          {{'A', DRIVE_REMOVABLE, "drives/A"},
                           {'C', DRIVE_FIXED, "drives/C"},
                           {'E', DRIVE_CDROM, "drives/E"}}));
    // Skips the "X:\" prefix.
    const std::string rel = std::string(c.path + 3);
    std::string slashed = rel;
    for (char& ch : slashed)
      if (ch == '\\') ch = '/';
    m.File(c.path[0], slashed, 10);
    EXPECT_EQ(0, Recycle(c.path, c.flags));
    EXPECT_FALSE(m.Exists(c.path[0], slashed));
    EXPECT_FALSE(m.Exists(c.path[0], "RECYCLED/INFO2"));
  }
}

TEST(ShellRecycle, AMissingPathFailsAndLeavesNoTrace) {
  TestMachine m(WithShell(1, "4.72.3110.1"));
  // DeleteOne checks that the path exists before it prepares any recycle folder, so no RECYCLED
  // folder appears.
  EXPECT_NE(0, Recycle("C:\\Nowhere\\gone.txt"));
  EXPECT_NE(0, Recycle("Q:\\gone.txt"));  // no such drive
  EXPECT_FALSE(m.Exists('C', "RECYCLED"));
}

TEST(ShellRecycle, AnInjectedFaultFailsTheOperationAndDeletesNothing) {
  TestMachine m(WithShell(1, "4.72.3110.1"));
  m.File('C', "Docs/a.txt", 10);
  m.File('C', "Docs/b.txt", 10);
  // The test expects the fault to fire on "C:\Docs\a.txt" despite the different case and the
  // missing drive prefix. It must not fire for b.txt, and it fires only once.
  emu::InjectFault({emu::Call::ShellOperation, "docs\\A.TXT", 0, 1, ERROR_ACCESS_DENIED});
  EXPECT_EQ(0, Recycle("C:\\Docs\\b.txt"));  // does not match
  EXPECT_EQ(ERROR_ACCESS_DENIED, Recycle("C:\\Docs\\a.txt"));
  EXPECT_TRUE(m.Exists('C', "Docs/a.txt"));
  EXPECT_EQ(0, Recycle("C:\\Docs\\a.txt"));  // used up
  EXPECT_FALSE(m.Exists('C', "Docs/a.txt"));
}

TEST(ShellRecycle, OemFileApisDoNotChangeWhatTheShellReads) {
  TestMachine m(WithShell(1, "4.72.3110.1"));
  m.File('C', "Daten/\xC3\x9C" "bersicht.xls", 10);
  // With OEM file APIs set, the ANSI name must still be found. The OEM setting must still be in
  // force after the call returns.
  SetFileApisToOEM();
  const int result = Recycle("C:\\Daten\\\xDC" "bersicht.xls");  // ANSI 1252
  EXPECT_FALSE(AreFileApisANSI());
  SetFileApisToANSI();
  ASSERT_EQ(0, result);
  EXPECT_FALSE(m.Exists('C', "Daten/\xC3\x9C" "bersicht.xls"));
  EXPECT_STREQ("C:\\Daten\\\xDC" "bersicht.xls", m.Read('C', "RECYCLED/INFO2").c_str() + 20);
}

TEST(ShellRecycle, EveryAppendMovesTheIndexWriteTime) {
  TestMachine m(WithShell(1, "4.72.3110.1"));
  m.File('C', "a.txt", 1);
  m.File('C', "b.txt", 1);
  ASSERT_EQ(0, Recycle("C:\\a.txt"));
  // The index's write time is moved a year back, so a missing update would show.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  std::filesystem::last_write_time(m.Host('C', "RECYCLED/INFO2"), old);
  ASSERT_EQ(0, Recycle("C:\\b.txt"));
  EXPECT_GT(std::filesystem::last_write_time(m.Host('C', "RECYCLED/INFO2")), old);
}

// Retired records stay in place with a zeroed first byte, and their numbers still count when the
// next number is chosen.
TEST(ShellRecords, AGoneRecordKeepsItsPlaceAndItsNumber) {
  TestMachine m(WithShell(2, "6.0.2900.2180"));
  const std::string bin = std::string("RECYCLER/") + kSid;
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) m.File('C', name, 10);
  for (const char* name : {"C:\\one.txt", "C:\\two.txt"}) ASSERT_EQ(0, Recycle(name));
  const std::string folder = std::string("C:\\RECYCLER\\") + kSid;

  EXPECT_TRUE(emu::MarkRecordGone(folder.c_str(), 2));
  // FindLiveRecord skips records whose ANSI path is empty, so a second retire finds nothing.
  EXPECT_FALSE(emu::MarkRecordGone(folder.c_str(), 2));  // already gone
  EXPECT_TRUE(emu::RestoreRecord(folder.c_str(), 1));
  ASSERT_EQ(0, Recycle("C:\\three.txt"));

  const std::string index = m.Read('C', bin + "/INFO2");
  ASSERT_EQ(20u + 3 * 800, index.size());
  // The item count goes 2, 1, 0 and back to 1, one step for each retire and append.
  EXPECT_EQ(1u, testbin::Le32(index, 4));  // items
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(0, index[20 + i * 800]);
    // Only the first byte is zeroed; the rest of the path stays after it.
    EXPECT_STREQ(i ? ":\\two.txt" : ":\\one.txt", index.c_str() + 20 + i * 800 + 1);
    EXPECT_EQ(u'C', index[20 + i * 800 + 280]);  // UTF-16 part kept
  }
  // The highest number in the file is still 2, so three.txt gets 3 and not 1.
  EXPECT_EQ(3u, testbin::Le32(index, 20 + 2 * 800 + 260));  // numbers are not reused
  EXPECT_TRUE(m.Exists('C', "one.txt"));
  EXPECT_FALSE(m.Exists('C', bin + "/Dc1.txt"));
  EXPECT_FALSE(m.Exists('C', bin + "/Dc2.txt"));
  EXPECT_TRUE(m.Exists('C', bin + "/Dc3.txt"));
}

}  // namespace
