/*
 * Tests sRecycled::ReadIndex on an emulated machine: each test lays out stored items and an INFO2
 * or INFO index built by testbin::IndexBytes, reads it through a Reader, and compares the names
 * the list shows. Between them they cover how records are counted, the rollback after a failed
 * read, which records become entries, the order entries take across two indexes, and a stored name
 * too long for its buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/recycled_panel.h"
#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;
using testbin::Record;

// Derives from sRecycled only to set the record size and index kind; Shown gives each entry's
// cFileName in list order.
struct Reader : sRecycled {
  Reader(int recordSize, bool info2) {
    RecordSize = recordSize;
    UseInfo2 = info2;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (int i = 0; i < List.Count(); ++i) out.push_back(List[i]->FindData->cFileName);
    return out;
  }
};

// A header alone or a 7-byte file holds no whole record and reads as success with no entries. The
// 100 stray bytes and the 279 bytes of a cut record are each shorter than one 280-byte record, so
// they are left out of the count.
TEST(ReadIndex, CountsWholeRecordsAndRefusesAShortRead) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "RECYCLED/Dc1.txt", "x");
  machine.File('C', "RECYCLED/Dc2.txt", "x");
  const std::string two = IndexBytes({{"C:\\1.txt", 1, 10}, {"C:\\2.txt", 2, 20}}, 280);
  struct Case {
    const char* what;
    std::string index;
    bool ok;
    int entries;
  } cases[] = {
      {"header only", two.substr(0, 20), true, 0},
      {"shorter than a header", two.substr(0, 7), true, 0},
      {"two records and 100 stray bytes", two + std::string(100, 'z'), true, 2},
      {"a record cut short is ignored", two.substr(0, 20 + 280 + 279), true, 1},
  };
  for (const Case& c : cases) {
    machine.File('C', "RECYCLED/INFO2", c.index);
    Reader reader(280, true);
    EXPECT_EQ(reader.ReadIndex("C:\\RECYCLED"), c.ok) << c.what;
    EXPECT_EQ(reader.List.Count(), c.entries) << c.what;
  }

  machine.File('C', "RECYCLED/INFO2", two);
  // Both 280-byte records sit in one block, so the read stops short at byte 300 and the list gets
  // no entry.
  emu::InjectFault({emu::Call::StreamRead, "INFO2", 0, -1, ERROR_GEN_FAILURE, 300});
  Reader reader(280, true);
  EXPECT_FALSE(reader.ReadIndex("C:\\RECYCLED"));
  EXPECT_EQ(reader.List.Count(), 0);
  emu::ClearFaults();

  Reader missing(280, false);  // looks for INFO, which is not there
  EXPECT_FALSE(missing.ReadIndex("C:\\RECYCLED"));
  EXPECT_EQ(missing.List.Count(), 0);
}

// A large index is read in parts: every live record is taken in order, and
// a read failing part way takes back all that index added, and only that.
TEST(ReadIndex, ReadsALargeIndexWholeOrNotAtAll) {
  // With 800-byte records a block holds 65536 / 800 = 81 records, so 200 records take blocks of
  // 81, 81 and 38. Every seventh record's stored file is missing, leaving 172 live ones in index
  // order.
  TestMachine machine(emu::MachineDesc("nt4"));
  std::vector<Record> records;
  std::vector<std::string> live;
  for (int n = 1; n <= 200; ++n) {
    const std::string name = "f" + std::to_string(n) + ".txt";
    records.push_back({"C:\\" + name, n, 1000u + static_cast<uint64_t>(n)});
    if (n % 7 == 0) continue;  // stored file missing
    machine.File('C', "RECYCLED/Dc" + std::to_string(n) + ".txt", "x");
    live.push_back("C:\\" + name);
  }
  machine.File('C', "RECYCLED/INFO2", IndexBytes(records, 800));
  // A second folder gives the failing reader an earlier entry, which the rollback must leave in
  // place.
  machine.File('C', "OTHER/Dc1.txt", "x");
  machine.File('C', "OTHER/INFO2", IndexBytes({{"C:\\other.txt", 1, 5}}, 800));

  Reader reader(800, true);
  ASSERT_TRUE(reader.ReadIndex("C:\\RECYCLED"));
  EXPECT_EQ(reader.Shown(), live);

  Reader failing(800, true);
  ASSERT_TRUE(failing.ReadIndex("C:\\OTHER"));
  // The read fails after 100 of the 200 records, past the first part read.
  emu::InjectFault({emu::Call::StreamRead, "RECYCLED", 0, -1, ERROR_GEN_FAILURE, 100 * 800});
  EXPECT_FALSE(failing.ReadIndex("C:\\RECYCLED"));
  EXPECT_EQ(failing.Shown(), (std::vector<std::string>{"C:\\other.txt"}));
  emu::ClearFaults();
}

// Of five records, the one whose stored file is missing gets no entry. The record with an empty
// path is still listed, because its stored item d7 exists.
TEST(ReadIndex, MakesEntriesFromLiveRecordsOnly) {
  TestMachine machine(emu::MachineDesc("win98"));  // 1252 / 437
  SetFileApisToOEM();                // as the host does
  machine.File('C', "RECYCLED/Dc3.txt", "abc");
  machine.File('C', "RECYCLED/Dc4.tx\u00e9", "abcd");  // extension outside ASCII
  machine.Folder('C', "RECYCLED/Dc5");
  machine.File('C', "RECYCLED/d7", "e");               // the empty path's name
  machine.File('C', "RECYCLED/INFO2",
               IndexBytes({{"C:\\My Documents\\R\xE9sum\xE9.txt", 3, 300},
                           {"C:\\Notes.tx\xE9", 4, 200},
                           {"C:\\Temp\\Old", 5, 100},
                           {"C:\\gone.txt", 6, 50},  // stored file missing
                           {"", 7, 40}},
                          280));
  Reader reader(280, true);
  ASSERT_TRUE(reader.ReadIndex("C:\\RECYCLED"));
  // Oldest first; shown names are OEM text (e acute: 0x82).
  EXPECT_EQ(reader.Shown(),
            (std::vector<std::string>{"", "C:\\Temp\\Old", "C:\\Notes.tx\x82",
                                      "C:\\My Documents\\R\x82sum\x82.txt"}));
  // Entries are in deletion-time order 40, 100, 200, 300, so index 1 is the folder record. Its
  // stored name comes back with a lowercase "dc" prefix.
  const Strobj& folder = *reader.List[1];
  EXPECT_TRUE(folder.FindData->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_STREQ(folder.RealPath, "C:\\RECYCLED\\dc5");
  EXPECT_EQ(folder.DeleteTime->dwLowDateTime, 100u);
  const Strobj& oddExtension = *reader.List[2];
  EXPECT_STREQ(oddExtension.RealPath, "C:\\RECYCLED\\dc4.tx\x82");
  EXPECT_EQ(oddExtension.FindData->nFileSizeLow, 4u);
  EXPECT_EQ(reader.List[3]->FindData->nFileSizeLow, 3u);
  SetFileApisToANSI();
}

// The second index is read into a list that already holds the first one's entries. Each new entry
// goes after every earlier entry with an equal or smaller time. At time 10, for example, 2.a and
// 5.a from the first index keep their reading order, and 1.b follows them.
TEST(ReadIndex, KeepsDeletionOrderWithEqualTimesInReadingOrder) {
  TestMachine machine(emu::MachineDesc("win98"));
  for (int n = 1; n <= 6; ++n)
    machine.File('C', "RECYCLED/Dc" + std::to_string(n) + ".a", "");
  for (int n = 1; n <= 3; ++n)
    machine.File('C', "RECYCLED2/Dc" + std::to_string(n) + ".b", "");
  machine.File('C', "RECYCLED/INFO2",
               IndexBytes({{"C:\\1.a", 1, 30}, {"C:\\2.a", 2, 10}, {"C:\\3.a", 3, 30},
                           {"C:\\4.a", 4, 20}, {"C:\\5.a", 5, 10}, {"C:\\6.a", 6, 40}},
                          280));
  machine.File('C', "RECYCLED2/INFO2",
               IndexBytes({{"C:\\1.b", 1, 10}, {"C:\\2.b", 2, 30}, {"C:\\3.b", 3, 5}}, 280));
  Reader reader(280, true);
  ASSERT_TRUE(reader.ReadIndex("C:\\RECYCLED"));
  ASSERT_TRUE(reader.ReadIndex("C:\\RECYCLED2"));
  EXPECT_EQ(reader.Shown(),
            (std::vector<std::string>{"C:\\3.b", "C:\\2.a", "C:\\5.a", "C:\\1.b", "C:\\4.a",
                                      "C:\\1.a", "C:\\3.a", "C:\\2.b", "C:\\6.a"}));
}

// "C:\" plus 240 characters plus "\dc1." is 248 characters, and the 40-byte extension brings the
// name to 288. The decoy file's name is 248 + 31 = 279 characters, which is what a name cut to 279
// would find. Only b.txt may be listed.
TEST(ReadIndex, LeavesOutARecordWhoseStoredNameDoesNotFit) {
  TestMachine machine(emu::MachineDesc("win98"));
  // A 240-byte folder name plus "\dc1." and a 40-byte extension: over 279.
  const std::string deep(240, 'f');
  const std::string ext(40, 'e');
  // What a cut name would find: it must not be listed.
  machine.File('C', deep + "/Dc1." + ext.substr(0, 31), "");
  machine.File('C', deep + "/Dc2.txt", "");
  machine.File('C', deep + "/INFO2",
               IndexBytes({{"C:\\a." + ext, 1, 1}, {"C:\\b.txt", 2, 2}}, 280));
  Reader reader(280, true);
  ASSERT_TRUE(reader.ReadIndex(("C:\\" + deep).c_str()));
  EXPECT_EQ(reader.Shown(), (std::vector<std::string>{"C:\\b.txt"}));
}

}  // namespace
