/*
 * Tests for ChangeDirectory, driven through the SetDirectory export. Each test builds a small
 * recycle folder on drive C of an emulated machine: two deleted folders, one deleted file, and an
 * INFO2 index. It then walks the panel in and out of deleted folders and checks the shared Nav
 * state, the title, and the listing. Nav is process-wide, so tests that leave it off the root
 * reset it with EmptyNavigation.
 */
#include "panel/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;
using Names = std::vector<std::string>;

struct NavigationTest : ::testing::Test {
  // Dc5 holds a file and a subfolder, Dc6 is empty, and Dc7.txt is a deleted file; the index
  // record numbers 5, 6 and 7 tie the shown names to them.
  NavigationTest() : machine(emu::MachineDesc("win98")) {
    machine.File('C', "RECYCLED/Dc5/a.txt", "a");
    machine.File('C', "RECYCLED/Dc5/sub/b.txt", "b");
    machine.Folder('C', "RECYCLED/Dc6");
    machine.File('C', "RECYCLED/Dc7.txt", "f");
    // Two deletions of the same folder: the older one is entered.
    machine.File('C', "RECYCLED/INFO2",
                 IndexBytes({{"C:\\Temp\\Old", 5, 100}, {"C:\\Temp\\Old", 6, 200},
                             {"C:\\f.txt", 7, 300}},
                            280));
  }
  Names Sorted() {
    Names n = module.Names();
    std::sort(n.begin(), n.end());
    return n;
  }
  // The panel title and CurDir joined by "|", so one comparison checks both.
  std::string Title() {
    OpenPluginInfo info;
    GetOpenPluginInfo(module.Panel, &info);
    return std::string(info.PanelTitle) + "|" + info.CurDir;
  }

  TestMachine machine;
  testbin::Module module{"C:\\RECYCLED"};
};

TEST_F(NavigationTest, WalksIntoADeletedFolderAndBackOut) {
  // At the root the items carry the shown names in index order, so the folder deleted twice
  // appears twice.
  EXPECT_EQ(module.Names(), (Names{"C:\\Temp\\Old", "C:\\Temp\\Old", "C:\\f.txt"}));

  ASSERT_EQ(SetDirectory(module.Panel, "C:\\Temp\\Old", 0), TRUE);
  // The real path is expected with a lowercase "dc5", although the folder on disk is "Dc5".
  EXPECT_STREQ(Nav.RealDir, "C:\\RECYCLED\\dc5");
  EXPECT_STREQ(Nav.TopRealDir, "C:\\RECYCLED\\dc5");
  EXPECT_STREQ(Nav.ShownDir, "C:\\Temp\\Old");
  EXPECT_STREQ(Nav.TopShownDir, "C:\\Temp\\Old");
  // Record 5 carries 100 in its third field, which becomes the top folder's delete time.
  EXPECT_EQ(Nav.TopDeleteTime.dwLowDateTime, 100u);
  EXPECT_EQ(Title(), " <16> >C:\\Temp\\Old|C:\\Temp\\Old");
  // Inside a deleted folder, item names are the shown path plus the stored name; they are sorted
  // because the listing order is not fixed here.
  EXPECT_EQ(Sorted(), (Names{"C:\\Temp\\Old\\a.txt", "C:\\Temp\\Old\\sub"}));

  // Going deeper extends RealDir and ShownDir, while both Top fields keep naming the deleted
  // folder that was entered first.
  ASSERT_EQ(SetDirectory(module.Panel, "C:\\Temp\\Old\\sub", 0), TRUE);
  EXPECT_STREQ(Nav.RealDir, "C:\\RECYCLED\\dc5\\sub");
  EXPECT_STREQ(Nav.ShownDir, "C:\\Temp\\Old\\sub");
  EXPECT_STREQ(Nav.TopRealDir, "C:\\RECYCLED\\dc5");
  EXPECT_STREQ(Nav.TopShownDir, "C:\\Temp\\Old");
  EXPECT_EQ(Title(), " <16> >C:\\Temp\\Old\\sub|C:\\Temp\\Old\\sub");
  EXPECT_EQ(module.Names(), (Names{"C:\\Temp\\Old\\sub\\b.txt"}));

  ASSERT_EQ(SetDirectory(module.Panel, "..", 0), TRUE);
  EXPECT_STREQ(Nav.RealDir, "C:\\RECYCLED\\dc5");
  EXPECT_STREQ(Nav.ShownDir, "C:\\Temp\\Old");
  EXPECT_EQ(Sorted(), (Names{"C:\\Temp\\Old\\a.txt", "C:\\Temp\\Old\\sub"}));

  // ".." from the top deleted folder empties Nav, which is the root state, and the three index
  // items are listed again.
  ASSERT_EQ(SetDirectory(module.Panel, "..", 0), TRUE);
  EXPECT_STREQ(Nav.RealDir, "");
  EXPECT_STREQ(Nav.ShownDir, "");
  EXPECT_EQ(Title(), " <16> |");
  EXPECT_EQ(module.Panel->List.Count(), 3);

  // ".." at the root asks the host to close the panel and show StartDir.
  module.Host.Take();
  EXPECT_EQ(SetDirectory(module.Panel, "..", 0), TRUE);
  std::vector<std::string> calls = module.Host.Take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], std::string("Control\t0\t") + StartDir);
}

TEST_F(NavigationTest, RefusesWhatItCannotEnter) {
  module.Names();
  // Refused: "\" at the root, a name not in the index, the right name in other case (matching is
  // case-sensitive), and a deleted file.
  for (const char* dir : {"\\", "C:\\Temp\\Other", "c:\\temp\\old", "C:\\f.txt"})
    EXPECT_EQ(SetDirectory(module.Panel, dir, 0), FALSE) << dir;
  EXPECT_STREQ(Nav.RealDir, "");

  ASSERT_EQ(SetDirectory(module.Panel, "C:\\Temp\\Old", 0), TRUE);
  // Inside a deleted folder "\" is refused too, and the position is kept.
  EXPECT_EQ(SetDirectory(module.Panel, "\\", 0), FALSE);
  EXPECT_STREQ(Nav.RealDir, "C:\\RECYCLED\\dc5");
}

TEST_F(NavigationTest, FallsBackToTheRootWhenTheShownFolderIsGone) {
  module.Names();
  ASSERT_EQ(SetDirectory(module.Panel, "C:\\Temp\\Old", 0), TRUE);
  ASSERT_EQ(SetDirectory(module.Panel, "C:\\Temp\\Old\\sub", 0), TRUE);
  // The deleted folder vanishes from disk while the panel is inside it.
  std::filesystem::remove_all(machine.Drive('C') + "/RECYCLED/Dc5");
  // Any move then still reports TRUE, but the panel lands on the root with every Nav field
  // cleared.
  EXPECT_EQ(SetDirectory(module.Panel, "C:\\Temp\\Old\\sub\\b.txt", 0), TRUE);
  EXPECT_STREQ(Nav.RealDir, "");
  EXPECT_STREQ(Nav.TopRealDir, "");
  EXPECT_EQ(Nav.TopDeleteTime.dwLowDateTime, 0u);
  EXPECT_EQ(module.Panel->List.Count(), 2);  // the other folder and the file
}

// A shown path that would not fit its 2048 bytes is refused, not cut.
TEST_F(NavigationTest, RefusesToGoUpWhenTheShownPathWouldNotFit) {
  module.Names();
  ASSERT_EQ(SetDirectory(module.Panel, "C:\\Temp\\Old", 0), TRUE);
  ASSERT_EQ(SetDirectory(module.Panel, "C:\\Temp\\Old\\sub", 0), TRUE);
  machine.Folder('C', "RECYCLED/Dc5/sub/deeper");
  std::strcpy(Nav.RealDir, "C:\\RECYCLED\\dc5\\sub\\deeper");
  // 3 + 2042 = 2045 characters; going up rebuilds the shown path as TopShownDir plus "\sub", which
  // needs 2049 characters and does not fit in 2048 bytes.
  const std::string top = "C:\\" + std::string(2042, 't');  // + "\sub": 2049
  std::strcpy(Nav.TopShownDir, top.c_str());
  // ShownDir is cut to 2047 characters so that it fits its own buffer.
  std::strcpy(Nav.ShownDir, (top + "\\sub\\deeper").substr(0, 2047).c_str());
  const std::string shownBefore = Nav.ShownDir;

  // The move is refused and both paths are left exactly as they were.
  EXPECT_EQ(SetDirectory(module.Panel, "..", 0), FALSE);
  EXPECT_STREQ(Nav.RealDir, "C:\\RECYCLED\\dc5\\sub\\deeper");
  EXPECT_EQ(std::string(Nav.ShownDir), shownBefore);
  // Nav is shared by every test, so it is put back to the root.
  EmptyNavigation();
}

}  // namespace
