/*
 * Checks the sweep, tidy, empty and tree-removal code on an emulated Windows 98 machine. Each test
 * writes files onto drive C, builds the shared recycle folder table from a path list, runs
 * TidyBin, EmptyByHand or RemoveTree, and then asks the machine which files are left or what an
 * index now holds. Index contents come from IndexBytes with 280-byte records, so drive letter,
 * record number and extension together give the stored name: record 1 of C:\x.txt names Dc1.txt.
 */
#include "recycle/emptying.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/recycled_panel.h"
#include "tests/test_bin.h"
#include "recycle/folder_table.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;

// The recycle folder table for one test, released afterwards.
struct Table {
  // Builds the shared table on construction and releases it on destruction, so no table outlives
  // the scope that made it; the loop below rebuilds it on each pass.
  explicit Table(const char* list) { BuildRecycleFolders(list); }
  ~Table() { ReleaseRecycleFolders(); }
};

// Clears every write bit of the host file; the tests below expect deleting it through the machine
// to fail afterwards, since nothing makes it writable first.
void MakeReadOnly(const std::string& hostPath) {
  namespace fs = std::filesystem;
  fs::permissions(hostPath, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// A stored name needs the leading D, one drive letter, at least one digit and at most one dot
// after the digits: De0. passes with an empty extension, Dc3.tar.gz fails on its second dot,
// D1.txt lacks the letter, and a byte outside ASCII is no drive letter.
TEST(StoredNameShape, OnlyDriveLetterNumberAndOneExtension) {
  const struct {
    const char* name;
    bool shape;
  } cases[] = {
      {"Dc1.txt", true},  {"dc12", true},      {"DD7.DOC", true},   {"De0.", true},
      {"Dc3.tar", true},  {"Dc3.tar.gz", false}, {"Dc", false},     {"D1.txt", false},
      {"Dcx.txt", false}, {"Dc1x", false},     {"DESKTOP.INI", false}, {"Downloads", false},
      {"Documents and Settings", false},       {"Dc-1.txt", false}, {"xc1.txt", false},
      {"D\xE9" "1.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsStoredNameShape(c.name), c.shape) << c.name;
}

// The path list is the user's: a drive root or a documents folder in it
// must lose nothing, whether the bin is emptied or tidied.
TEST(Sweep, FoldersWithoutAnIndexAreNeverTouched) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "Documents and Settings/All Users/a.txt", "a");
  machine.File('C', "Downloads/setup.exe", "s");
  machine.File('C', "Dc1.txt", "root file with a stored name's shape");
  machine.File('C', "data.txt", "d");
  machine.File('C', "My Documents/Dc5.txt", "looks stored");
  machine.File('C', "My Documents/Diary.doc", "diary");
  machine.File('C', "RECYCLED/INFO2", IndexBytes({{"C:\\x.txt", 1, 10}}, 280));
  machine.File('C', "RECYCLED/Dc1.txt", "stored");
  machine.File('C', "RECYCLED/Dc2.txt", "orphan");
  machine.File('C', "RECYCLED/desktop.ini", "ini");
  // The first pass tidies and the second empties the same files: Dc1.txt, named by record 1,
  // survives the tidy and goes with the emptying, while the unnamed Dc2.txt already goes on the
  // first pass.
  for (bool empty : {false, true}) {
    Table table("C:\\;C:\\My Documents;C:\\RECYCLED");
    sRecycled bin;
    if (empty)
      EmptyByHand(bin, nullptr);
    else
      TidyBin(bin);
    // The root Dc1.txt and My Documents/Dc5.txt have the stored-name shape, but no index or backup
    // lies beside them, so no sweep takes them.
    for (const char* outside : {"Documents and Settings/All Users/a.txt", "Downloads/setup.exe",
                                "Dc1.txt", "data.txt", "My Documents/Dc5.txt", "My Documents/Diary.doc"})
      EXPECT_TRUE(machine.Exists('C', outside)) << outside << (empty ? " emptying" : " tidying");
    EXPECT_EQ(machine.Exists('C', "RECYCLED/Dc1.txt"), !empty);
    EXPECT_FALSE(machine.Exists('C', "RECYCLED/Dc2.txt"));
    // desktop.ini lacks the stored-name shape, so both sweeps leave it.
    EXPECT_TRUE(machine.Exists('C', "RECYCLED/desktop.ini"));
  }
  // Emptying brings the index into line with no records, which removes INFO2; the backup left
  // beside it stays.
  EXPECT_FALSE(machine.Exists('C', "RECYCLED/INFO2"));
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/INFO2.bak"));
}

TEST(Tidy, DropsDeadRecordsAndUnnamedItemsKeepsNamedOnes) {
  TestMachine machine(emu::MachineDesc("win98"));
  // Record 4 names Dc4.txt, which does not exist, so the tidy drops that record; the other three
  // name items that are present.
  machine.File('C', "RECYCLED/INFO2",
               IndexBytes({{"C:\\a\\one.txt", 1, 10},
                           {"C:\\a\\gone.txt", 4, 20},
                           {"C:\\IE 5.5 SP2 Full", 12, 30},
                           {"C:\\a\\Kept Folder", 6, 40}},
                          280));
  machine.File('C', "RECYCLED/desktop.ini", "ini");
  machine.File('C', "RECYCLED/Dc1.txt", "named");
  machine.File('C', "RECYCLED/Dc2.txt", "orphan");
  // An unnamed stored folder goes with its whole tree.
  machine.File('C', "RECYCLED/Dc3/inner.txt", "orphan folder");
  // Record 12's original name has an extension holding a blank; the keep list takes both forms of
  // such a name and Dc12 is one of them, so it stays although it has no extension.
  machine.File('C', "RECYCLED/Dc12", "blank in the extension");
  machine.File('C', "RECYCLED/Dc6/x.txt", "named folder");
  machine.File('C', "RECYCLED/notes.txt", "no stored name");
  Table table("C:\\RECYCLED");
  sRecycled bin;
  TidyBin(bin);
  for (const char* kept : {"Dc1.txt", "Dc12", "Dc6/x.txt", "desktop.ini", "notes.txt", "INFO2", "INFO2.bak"})
    EXPECT_TRUE(machine.Exists('C', std::string("RECYCLED/") + kept)) << kept;
  EXPECT_FALSE(machine.Exists('C', "RECYCLED/Dc2.txt"));
  EXPECT_FALSE(machine.Exists('C', "RECYCLED/Dc3"));
  // The rewritten index keeps the surviving records in their order and with the same record size.
  EXPECT_EQ(machine.Read('C', "RECYCLED/INFO2"),
            IndexBytes({{"C:\\a\\one.txt", 1, 10}, {"C:\\IE 5.5 SP2 Full", 12, 30}, {"C:\\a\\Kept Folder", 6, 40}},
                       280));
}

// Without an index read whole nobody knows which items its records name:
// they all stay.
TEST(Tidy, KeepsEverythingOfAFolderWhoseIndexCouldNotBeRead) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "RECYCLED/INFO2", IndexBytes({{"C:\\a\\one.txt", 1, 10}}, 280));
  machine.File('C', "RECYCLED/Dc1.txt", "named");
  machine.File('C', "RECYCLED/Dc2.txt", "orphan");
  machine.File('C', "Old/INFO2.bak", "old backup, no index");
  machine.File('C', "Old/Dc7.txt", "in a folder without an index");
  Table table("C:\\RECYCLED;C:\\Old");
  sRecycled bin;
  // For each of three calls, one injected access-denied failure on RECYCLED\INFO2 during a tidy
  // leaves the index unread as a whole; Dc2.txt, named by no record, must still stay.
  for (emu::Call call : {emu::Call::OpenStream, emu::Call::StreamRead, emu::Call::CopyFile}) {
    emu::InjectFault({call, "RECYCLED\\INFO2", 0, 1, ERROR_ACCESS_DENIED, 0});
    TidyBin(bin);
    emu::ClearFaults();
    EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dc1.txt"));
    EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dc2.txt")) << static_cast<int>(call);
  }
  // Old holds a backup but no index; its Dc7.txt has survived all three tidies.
  EXPECT_TRUE(machine.Exists('C', "Old/Dc7.txt"));
  // With no faults left the same tidy reads the index whole and removes only the unnamed item.
  TidyBin(bin);
  EXPECT_FALSE(machine.Exists('C', "RECYCLED/Dc2.txt"));
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dc1.txt"));
}

TEST(RemoveTree, RemovesLinksThemselvesNeverWhatTheyPointAt) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "Outside/keep.txt", "keep");
  machine.File('C', "Outside/sub/deep.txt", "deep");
  machine.File('C', "RECYCLED/Dc2/a.txt", "a");
  machine.File('C', "RECYCLED/Dc2/sub/b.txt", "b");
  // A directory link inside the stored folder points at Outside, and a file link at keep.txt:
  // following either would delete files outside the bin.
  std::filesystem::create_directory_symlink(machine.Drive('C') + "/Outside",
                                            machine.Drive('C') + "/RECYCLED/Dc2/sub/junction");
  std::filesystem::create_symlink(machine.Drive('C') + "/Outside/keep.txt",
                                  machine.Drive('C') + "/RECYCLED/Dc2/filelink.txt");
  // The emulated find call must report the link as a directory that is also a reparse point, the
  // form a junction takes, before RemoveTree is tried on it.
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("C:\\RECYCLED\\Dc2\\sub\\junction", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FindClose(h);
  EXPECT_EQ(fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  EXPECT_TRUE(RemoveTree("C:\\RECYCLED\\Dc2"));
  EXPECT_FALSE(machine.Exists('C', "RECYCLED/Dc2"));
  EXPECT_EQ(machine.Read('C', "Outside/keep.txt"), "keep");
  EXPECT_EQ(machine.Read('C', "Outside/sub/deep.txt"), "deep");

  // A stored folder that is itself a link goes as a link when swept.
  machine.File('C', "RECYCLED/INFO2", IndexBytes({}, 280));
  // An index with no records makes every stored-shape entry unnamed, so emptying sweeps Dc3, which
  // is itself a link to Outside.
  std::filesystem::create_directory_symlink(machine.Drive('C') + "/Outside",
                                            machine.Drive('C') + "/RECYCLED/Dc3");
  Table table("C:\\RECYCLED");
  sRecycled bin;
  EmptyByHand(bin, nullptr);
  // Dc3 is gone as a link while Outside keeps its files, so the sweep removed the link and did not
  // go through it.
  EXPECT_FALSE(std::filesystem::is_symlink(machine.Drive('C') + "/RECYCLED/Dc3"));
  EXPECT_EQ(machine.Read('C', "Outside/sub/deep.txt"), "deep");
}

TEST(RemoveTree, AReadOnlyFileStopsItAndTheSweepGoesOn) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "RECYCLED/INFO2", IndexBytes({}, 280));
  machine.File('C', "RECYCLED/Dc1/ro.txt", "read-only");
  MakeReadOnly(machine.Drive('C') + "/RECYCLED/Dc1/ro.txt");
  machine.File('C', "RECYCLED/Dc2.txt", "next");
  // The read-only file makes RemoveTree fail and keeps both it and Dc1.
  EXPECT_FALSE(RemoveTree("C:\\RECYCLED\\Dc1"));
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dc1/ro.txt"));
  Table table("C:\\RECYCLED");
  sRecycled bin;
  // The sweep passes over Dc1's failed removal and still deletes Dc2.txt.
  EmptyByHand(bin, nullptr);
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dc1/ro.txt"));
  EXPECT_FALSE(machine.Exists('C', "RECYCLED/Dc2.txt"));
}

}  // namespace
