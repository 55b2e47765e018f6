/*
 * Tests RewriteIndex against emulated machines, using indexes built from the five records in
 * kFive. Each test creates a chosen subset of their stored items, rewrites, and checks three
 * things: the index bytes, the backup copy, and that every failing step leaves the original index
 * on disk.
 */
#include "recycle/index_rewrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/recycled_panel.h"
#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;
using testbin::Record;

// Sets only what RewriteIndex reads from the bin: the record size and which index name to use.
struct Bin : sRecycled {
  Bin(int recordSize, bool info2) {
    RecordSize = recordSize;
    UseInfo2 = info2;
  }
};

std::string Header(const std::string& index) { return index.substr(0, 20); }
// Concatenates the records at the given positions, in the order given. For {0, 2, 4} with size
// 280, these are the slices at offsets 20, 580 and 1140.
std::string Records(const std::string& index, std::vector<int> which, int size) {
  std::string out;
  for (int i : which) out += index.substr(20 + static_cast<size_t>(i) * size, size);
  return out;
}

// Each record's ANSI and UTF-16 paths are the same text, so an 800-byte record names the same item
// as a 280-byte one. kStored[i] is the stored name for kFive[i]. Dc3 and Dc5 have no extension:
// "dir" has no dot, and the text after the last dot of "IE 5.5 SP2 Full" holds a blank.
const std::vector<Record> kFive = {{"C:\\a\\1.txt", 1, 10, u"C:\\a\\1.txt"},
                                   {"C:\\a\\2.doc", 2, 20, u"C:\\a\\2.doc"},
                                   {"C:\\a\\dir", 3, 30, u"C:\\a\\dir"},
                                   {"C:\\b\\4.txt", 4, 40, u"C:\\b\\4.txt"},
                                   {"C:\\IE 5.5 SP2 Full", 5, 50, u"C:\\IE 5.5 SP2 Full"}};
const char* const kStored[] = {"Dc1.txt", "Dc2.doc", "Dc3", "Dc4.txt", "Dc5"};

// Both record sizes and both index names; which stored items are there
// decides which records stay.
TEST(RewriteIndex, KeepsExactlyTheRecordsWhoseStoredItemExists) {
  struct Case {
    const char* what;
    std::vector<int> present;  // indexes into kFive with a stored item
    std::string tail;          // bytes after the last whole record
  } cases[] = {
      {"all present: written back the same", {0, 1, 2, 3, 4}, ""},
      {"2 and 4 missing", {0, 2, 4}, ""},
      {"a partial record at the end is dropped", {1, 3}, std::string(100, 'z')},
  };
  for (int size : {280, 800})
    for (bool info2 : {true, false})
      for (const Case& c : cases) {
        TestMachine machine(info2 ? emu::MachineDesc("win98") : emu::MachineDesc("nt4"));
        const std::string name = info2 ? "INFO2" : "INFO";
        const std::string index = IndexBytes(kFive, size) + c.tail;
        machine.File('C', "RECYCLED/" + name, index);
        for (int i : c.present) {
          // The record for "C:\a\dir" is stored as a folder, so folder lookups are covered too.
          if (i == 2)
            machine.Folder('C', std::string("RECYCLED/") + kStored[i]);
          else
            machine.File('C', std::string("RECYCLED/") + kStored[i], "x");
        }
        Bin bin(size, info2);
        SCOPED_TRACE(std::string(c.what) + " " + name + " " + std::to_string(size));
        EXPECT_TRUE(RewriteIndex(bin, "C:\\RECYCLED"));
        EXPECT_EQ(machine.Read('C', "RECYCLED/" + name), Header(index) + Records(index, c.present, size));
        // The backup is the whole former file, stray tail included, while the rewritten index
        // drops the tail.
        EXPECT_EQ(machine.Read('C', "RECYCLED/" + name + ".bak"), index);
        EXPECT_EQ(bin.IndexFileSize, static_cast<int>(index.size()));
      }
}

// Covers five records with no stored item present, and a header-only index: both take the path
// where nothing is kept, so the index is deleted, the result is true, and the backup holds the old
// bytes.
TEST(RewriteIndex, AnIndexWithNothingLeftIsDeletedAndItsBackupKept) {
  for (const std::string& index : {IndexBytes(kFive, 280), IndexBytes({}, 280)}) {
    TestMachine machine(emu::MachineDesc("win98"));
    machine.File('C', "RECYCLED/INFO2", index);
    Bin bin(280, true);
    EXPECT_TRUE(RewriteIndex(bin, "C:\\RECYCLED"));
    EXPECT_FALSE(machine.Exists('C', "RECYCLED/INFO2"));
    EXPECT_EQ(machine.Read('C', "RECYCLED/INFO2.bak"), index);
  }
}

TEST(RewriteIndex, AMissingOrShortIndexIsLeftAlone) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "RECYCLED/INFO2.bak", "older");
  Bin bin(280, true);
  // With no index, the copy to the backup fails and so does the open, so the older backup stays as
  // it was.
  EXPECT_FALSE(RewriteIndex(bin, "C:\\RECYCLED"));
  EXPECT_EQ(machine.Read('C', "RECYCLED/INFO2.bak"), "older");

  // A read that comes up short changes nothing but the backup.
  const std::string index = IndexBytes(kFive, 280);
  machine.File('C', "RECYCLED/INFO2", index);
  emu::InjectFault({emu::Call::StreamRead, "RECYCLED\\INFO2", 0, -1, ERROR_GEN_FAILURE, 100});
  EXPECT_FALSE(RewriteIndex(bin, "C:\\RECYCLED"));
  emu::ClearFaults();
  EXPECT_EQ(machine.Read('C', "RECYCLED/INFO2"), index);
}

// Mended: a failed or short write puts the index back from the copy taken
// before; no copy means the index is not touched at all.
TEST(RewriteIndex, NeverLosesTheIndexWhenWritingFails) {
  // Each fault hits a different step: a short write, a failed write, a failed second open for
  // writing, and a failed backup copy. Whatever step fails, the index must end up byte for byte as
  // it began.
  const std::string index = IndexBytes(kFive, 280);
  struct Case {
    const char* what;
    emu::Fault fault;
  } cases[] = {
      {"the write falls short (disk full)",
       {emu::Call::StreamWrite, "RECYCLED\\INFO2", 0, -1, ERROR_DISK_FULL, 100}},
      {"the write fails", {emu::Call::StreamWrite, "RECYCLED\\INFO2", 0, -1, ERROR_DISK_FULL, 0}},
      {"the index cannot be created again",
       {emu::Call::OpenStream, "RECYCLED\\INFO2", 1, -1, ERROR_ACCESS_DENIED}},
      {"no backup can be taken", {emu::Call::CopyFile, "INFO2.bak", 0, -1, ERROR_DISK_FULL}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine machine(emu::MachineDesc("win98"));
    machine.File('C', "RECYCLED/INFO2", index);
    // Only record 1 is live, so a rewrite that went through would shorten the index; equal bytes
    // afterwards show it was restored or never touched.
    machine.File('C', "RECYCLED/Dc1.txt", "x");  // the others are gone
    emu::InjectFault(c.fault);
    Bin bin(280, true);
    EXPECT_FALSE(RewriteIndex(bin, "C:\\RECYCLED"));
    emu::ClearFaults();
    EXPECT_EQ(machine.Read('C', "RECYCLED/INFO2"), index);
  }
}

}  // namespace
