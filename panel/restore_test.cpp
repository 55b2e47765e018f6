#include "panel/restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "panel/restore_moves.h"
#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;
using testbin::Record;
using Calls = std::vector<std::string>;

std::vector<std::string> g_emptied;
HRESULT WINAPI RecordEmpty(HWND, LPCSTR root, DWORD) {
  g_emptied.push_back(root);
  return S_OK;
}

emu::MachineSpec TwoDrives() {
  emu::MachineSpec desc = emu::MachineDesc("win98");
  desc.drives.push_back({'D', DRIVE_FIXED, "drives/D"});
  return desc;
}

// A Windows 98 bin in C:\RECYCLED, the module open on it, and the host's
// selection made from the panel's items.
struct RestoreTest : ::testing::Test {
  RestoreTest() : machine(TwoDrives()) { g_emptied.clear(); }

  void Bin(const std::vector<Record>& records) {
    machine.File('C', "RECYCLED/INFO2", IndexBytes(records, 280));
    module.Panel->EmptyRecycleBinProc = RecordEmpty;
  }
  // The panel's items as the host holds them.
  std::vector<PluginPanelItem> Items() {
    PluginPanelItem* items = nullptr;
    int count = 0;
    GetFindData(module.Panel, &items, &count, 0);
    std::vector<PluginPanelItem> out(items, items + count);
    for (auto& item : out) item.CustomColumnData = nullptr;
    FreeFindData(module.Panel, items, count);
    return out;
  }
  std::vector<std::string> Names() { return module.Names(); }
  // Selects the items with these shown names (all when none given).
  void Select(std::vector<std::string> names = {}) {
    module.Host.Selected.clear();
    for (const auto& item : Items())
      if (names.empty() || std::find(names.begin(), names.end(), item.FindData.cFileName) != names.end())
        module.Host.Selected.push_back(item);
    module.Host.Take();
  }
  int Key(int key, unsigned state = 0) { return ProcessKey(module.Panel, key, state); }

  TestMachine machine;
  testbin::Module module{"C:\\RECYCLED"};
};

const Calls kClosing = {"RestoreScreen", "Control\t3\t0", "Control\t5\t0", "Control\t4\t0",
                        "Control\t6\t0"};

Calls Tail(const Calls& calls, size_t n) {
  return Calls(calls.end() - static_cast<long>(std::min(n, calls.size())), calls.end());
}

TEST_F(RestoreTest, F5RecreatesTheFolderChainAndEmptiesTheBin) {
  Bin({{"C:\\Work\\deep\\er\\a.txt", 1, 10}});
  machine.File('C', "RECYCLED/Dc1.txt", "stored a");
  Select();
  EXPECT_EQ(Key(0x74), 1);
  EXPECT_EQ(machine.Read('C', "Work/deep/er/a.txt"), "stored a");
  EXPECT_FALSE(machine.Exists('C', "RECYCLED/Dc1.txt"));
  EXPECT_FALSE(machine.Exists('C', "RECYCLED/INFO2"));
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/INFO2.bak"));
  EXPECT_EQ(g_emptied, (std::vector<std::string>{"C:\\"}));
  Calls expected = {"SaveScreen", "Control\t1",
                    "Message\t0\t0\t<6>\tC:\\Work\\deep\\er\\a.txt" + std::string(14, ' ')};
  expected.insert(expected.end(), kClosing.begin(), kClosing.end());
  EXPECT_EQ(module.Host.Take(), expected);
}

// Mended: a failed top-level move is reported once with the system's text;
// the item stays in the bin and is listed again.
TEST_F(RestoreTest, AFailedMoveIsReportedAndTheItemStays) {
  Bin({{"Q:\\x.txt", 1, 10}, {"C:\\taken.txt", 2, 20}});
  machine.File('C', "RECYCLED/Dq1.txt", "q");
  machine.File('C', "RECYCLED/Dc2.txt", "file");
  machine.Folder('C', "taken.txt");  // a folder holds the file's name
  Select();
  module.Host.MessageAnswers = {0, 0, 0};  // OK, overwrite, OK
  Key(0x74);
  const Calls calls = module.Host.Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Message\t3\t1\t<16>\t<0>"), 2);
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dq1.txt"));
  EXPECT_EQ(machine.Read('C', "RECYCLED/Dc2.txt"), "file");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Q:\\x.txt", "C:\\taken.txt"}));
  EXPECT_TRUE(g_emptied.empty());
}

// A deleted folder whose original folder exists is merged into it. The
// answer given inside the folder holds for the rest of the command; an
// empty subfolder leaves the bin without being made at the target.
TEST_F(RestoreTest, FolderMergeWithEachAnswer) {
  // Questions come for the folder itself, then x.txt inside it, then
  // later.txt; the merge meets empty/, sub/, x.txt, y.txt in that order.
  struct Case {
    const char* what;
    std::vector<int> answers;
    bool cancelled;
    bool xReplaced, yMoved, zMoved, laterReplaced;
  } cases[] = {
      {"overwrite all at the folder", {1}, false, true, true, true, true},
      {"overwrite all inside the folder", {0, 1}, false, true, true, true, true},
      {"overwrite, then skip", {0, 0, 2}, false, true, true, true, false},
      {"skip all inside the folder", {0, 3}, false, false, true, true, false},
      {"cancel inside the folder", {0, 4}, true, false, false, true, false},
      {"esc at the folder", {-1}, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine fresh(TwoDrives());
    testbin::Module m("C:\\RECYCLED");
    fresh.File('C', "RECYCLED/INFO2",
               IndexBytes({{"C:\\W\\dir", 1, 10}, {"C:\\W\\later.txt", 2, 20}}, 280));
    fresh.File('C', "RECYCLED/Dc1/x.txt", "new x");
    fresh.File('C', "RECYCLED/Dc1/y.txt", "new y");
    fresh.File('C', "RECYCLED/Dc1/sub/z.txt", "new z");
    fresh.Folder('C', "RECYCLED/Dc1/empty");
    fresh.File('C', "RECYCLED/Dc2.txt", "new later");
    fresh.File('C', "W/dir/x.txt", "old x");
    fresh.File('C', "W/later.txt", "old later");
    PluginPanelItem* items = nullptr;
    int count = 0;
    GetFindData(m.Panel, &items, &count, 0);
    m.Host.Selected.assign(items, items + count);
    for (auto& item : m.Host.Selected) item.CustomColumnData = nullptr;
    FreeFindData(m.Panel, items, count);
    const std::string indexBefore = fresh.Read('C', "RECYCLED/INFO2");
    m.Host.Take();
    m.Host.MessageAnswers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(ProcessKey(m.Panel, 0x74, 0), 1);
    const Calls calls = m.Host.Take();

    EXPECT_EQ(fresh.Read('C', "W/dir/x.txt"), c.xReplaced ? "new x" : "old x");
    EXPECT_EQ(fresh.Read('C', "W/dir/y.txt"), c.yMoved ? "new y" : "");
    EXPECT_EQ(fresh.Read('C', "W/dir/sub/z.txt"), c.zMoved ? "new z" : "");
    EXPECT_FALSE(fresh.Exists('C', "W/dir/empty"));
    EXPECT_EQ(fresh.Exists('C', "RECYCLED/Dc1/empty"), !c.zMoved);
    EXPECT_EQ(fresh.Read('C', "W/later.txt"), c.laterReplaced ? "new later" : "old later");
    EXPECT_EQ(fresh.Exists('C', "RECYCLED/Dc2.txt"), !c.laterReplaced);
    EXPECT_EQ(fresh.Exists('C', "RECYCLED/Dc1"), !(c.xReplaced && c.yMoved));
    EXPECT_TRUE(m.Host.MessageAnswers.empty());
    if (c.cancelled) {  // ends at once: no rewrite, no update
      EXPECT_EQ(fresh.Read('C', "RECYCLED/INFO2"), indexBefore);
      EXPECT_EQ(calls.back(), "RestoreScreen");
    } else {
      EXPECT_EQ(Tail(calls, 5), kClosing);
    }
    ClosePlugin(m.Panel);
    m.Panel = static_cast<RecycledPanel*>(OpenPlugin(OPEN_PLUGINSMENU, 0));
  }
}

TEST_F(RestoreTest, ConfirmationWhenAskedFor) {
  Bin({{"C:\\a.txt", 1, 10}});
  machine.File('C', "RECYCLED/Dc1.txt", "a");
  Opt.EnableConfirmation = 1;
  Select();
  module.Host.MessageAnswers = {1};
  Key(0x74);
  EXPECT_EQ(module.Host.Take(),
            (Calls{"SaveScreen", "Control\t1", "Message\t1\t2\t<6>\t<25>\t1 <4>\t<7>\t<8>",
                   "RestoreScreen"}));
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dc1.txt"));
  module.Host.MessageAnswers = {0};
  Key(0x74);
  EXPECT_EQ(machine.Read('C', "a.txt"), "a");
}

// F6 proposes the other panel's folder; a folder that does not exist is
// made first. Two entries of one name: the second finds the first there.
TEST_F(RestoreTest, F6IntoANewFolder) {
  Bin({{"C:\\a\\same.txt", 1, 10}, {"C:\\b\\same.txt", 2, 20}});
  machine.File('C', "RECYCLED/Dc1.txt", "first");
  machine.File('C', "RECYCLED/Dc2.txt", "second");
  module.Host.CurDir = "C:\\New\\Place";
  Select();
  module.Host.DialogAnswers = {4};
  module.Host.MessageAnswers = {2};  // skip
  EXPECT_EQ(Key(0x75), 1);
  const Calls calls = module.Host.Take();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[3], "Dialog\t-1\t-1\t64\t8\t6\t<27>\t<25> 2 <4><9>\tC:\\New\\Place\t\t<6>\t<1>");
  EXPECT_EQ(machine.Read('C', "New/Place/same.txt"), "first");
  EXPECT_EQ(machine.Read('C', "RECYCLED/Dc2.txt"), "second");
  EXPECT_EQ(std::count(calls.begin(), calls.end(),
                       "Message\t1\t5\t<42>\t<43>\tC:\\New\\Place\\same.txt\t<12>\t<3>\t<10>\t<11>\t<1>"),
            1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"C:\\b\\same.txt"}));

  // The dialog cancelled: nothing happens but the screen's return.
  Select();
  module.Host.DialogAnswers = {5};
  Key(0x75);
  EXPECT_EQ(module.Host.Take().back(), "RestoreScreen");
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dc2.txt"));
}

// Mended: a folder does not move to another drive in one call; it is merged
// there item by item.
TEST_F(RestoreTest, AFolderIntoAnotherDrive) {
  Bin({{"C:\\x\\dir", 1, 10}});
  machine.File('C', "RECYCLED/Dc1/a.txt", "a");
  machine.File('C', "RECYCLED/Dc1/sub/b.txt", "b");
  machine.Folder('C', "RECYCLED/Dc1/none");
  module.Host.CurDir = "D:\\dest";
  Select();
  module.Host.DialogAnswers = {4};
  Key(0x75);
  EXPECT_EQ(machine.Read('D', "dest/dir/a.txt"), "a");
  EXPECT_EQ(machine.Read('D', "dest/dir/sub/b.txt"), "b");
  EXPECT_FALSE(machine.Exists('C', "RECYCLED/Dc1"));
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

// Mended: the existing file is moved aside, not deleted, until the stored
// file has taken its place; a failed move puts it back.
TEST_F(RestoreTest, OverwritingNeverLosesBothFiles) {
  Bin({{"C:\\W\\f.txt", 1, 10}});
  machine.File('C', "RECYCLED/Dc1.txt", "stored");
  machine.File('C', "W/f.txt", "existing");
  Select();
  emu::InjectFault({emu::Call::MoveFile, "Dc1.txt\nC:\\W\\f.txt", 0, 1, ERROR_WRITE_FAULT});
  module.Host.MessageAnswers = {0, 0};
  Key(0x74);
  emu::ClearFaults();
  EXPECT_EQ(machine.Read('C', "W/f.txt"), "existing");
  EXPECT_EQ(machine.Read('C', "RECYCLED/Dc1.txt"), "stored");
  const Calls calls = module.Host.Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Message\t3\t1\t<16>\t<0>"), 1);

  Select();
  module.Host.MessageAnswers = {0};
  Key(0x74);
  EXPECT_EQ(machine.Read('C', "W/f.txt"), "stored");
  int files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(machine.Host('C', "W"))) ++files;
  EXPECT_EQ(files, 1);  // no copy left aside
}

// Mended: paths beyond the limits are refused with a message; nothing is cut.
TEST_F(RestoreTest, PathsBeyondTheLimitsAreRefused) {
  Bin({{"C:\\name.txt", 1, 10}});
  machine.File('C', "RECYCLED/Dc1.txt", "x");
  const std::string deep = "C:\\" + std::string(240, 'd');
  struct Case {
    std::string curDir;
  } cases[] = {{deep + "\\" + std::string(14, 'e')},  // target beyond 255
               {"C:\\" + std::string(255, 'f')}};     // destination beyond 255
  for (const Case& c : cases) {
    module.Host.CurDir = c.curDir;
    Select();
    module.Host.DialogAnswers = {4};
    Key(0x75);
    const Calls calls = module.Host.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Message\t3\t1\t<16>\t<0>"), 1);
    EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dc1.txt"));
  }
  EXPECT_FALSE(CreatePathFolders(("C:" + std::string(256, '\\') + "x").c_str()));
  EXPECT_TRUE(CreatePathFolders(("C:" + std::string(255, '\\') + "x").c_str()));
}

TEST_F(RestoreTest, CreatePathFoldersMakesTheFoldersAboveTheLastName) {
  EXPECT_TRUE(CreatePathFolders("C:\\A\\B\\file.txt"));
  EXPECT_TRUE(machine.Exists('C', "A/B"));
  EXPECT_FALSE(machine.Exists('C', "A/B/file.txt"));
  EXPECT_TRUE(CreatePathFolders("bare.txt"));
  EXPECT_FALSE(machine.Exists('C', "bare.txt"));
}

TEST_F(RestoreTest, InsideADeletedFolderTheShellIsNeverTold) {
  Bin({{"C:\\W\\dir", 1, 10}});
  machine.File('C', "RECYCLED/Dc1/inner.txt", "inner");
  Names();
  ASSERT_EQ(SetDirectory(module.Panel, "C:\\W\\dir", 0), TRUE);
  Select({"C:\\W\\dir\\inner.txt"});
  Key(0x74);
  EXPECT_EQ(machine.Read('C', "W/dir/inner.txt"), "inner");
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dc1"));
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/INFO2"));
  EXPECT_TRUE(g_emptied.empty());
}

TEST_F(RestoreTest, KeysAndGetFiles) {
  Bin({{"C:\\a.txt", 1, 10}});
  machine.File('C', "RECYCLED/Dc1.txt", "a");
  Select();
  for (unsigned state : {1u, 2u, 4u, 5u}) {
    EXPECT_EQ(Key(0x74, state), 0);
    EXPECT_EQ(Key(0x75, state), 0);
  }
  EXPECT_EQ(Key(0x71), 0);  // F2: no command of the panel
  EXPECT_TRUE(module.Host.Take().empty());
  auto items = Items();
  char dest[] = "D:\\";
  EXPECT_EQ(GetFiles(module.Panel, items.data(), 1, 0, dest, OPM_VIEW), 1);
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/Dc1.txt"));
  EXPECT_EQ(GetFiles(module.Panel, items.data(), 1, 0, dest, 0), 1);
  EXPECT_EQ(machine.Read('C', "a.txt"), "a");
}

}  // namespace
