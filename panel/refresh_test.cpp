#include "panel/refresh.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;
using testbin::Record;
using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

struct RefreshTest : ::testing::Test {
  RefreshTest() : machine(emu::MachineDesc("win98")) {
    machine.File('C', "RECYCLED/Dc1.txt", "1");
    WriteIndex({{"C:\\one.txt", 1, 10}});
    machine.Folder('C', "RECYCLED2");
  }
  std::string IndexFile() const { return machine.Drive('C') + "/RECYCLED/INFO2"; }
  void WriteIndex(const std::vector<Record>& records) {
    machine.File('C', "RECYCLED/INFO2", IndexBytes(records, 280));
  }
  // Moves the index's write time by `seconds` from what it is.
  void Touch(int seconds) {
    fs::last_write_time(IndexFile(), fs::last_write_time(IndexFile()) + std::chrono::seconds(seconds));
  }
  Calls Redraw() {
    module.Host.Take();
    EXPECT_EQ(ProcessEvent(module.Panel, FE_REDRAW, nullptr), 0);
    return module.Host.Take();
  }

  TestMachine machine;
  testbin::Module module{"C:\\RECYCLED2;C:\\RECYCLED"};
};

const Calls kRebuilt = {"Control\t1", "SaveScreen", "RestoreScreen", "Control\t3\t1"};

TEST_F(RefreshTest, RedrawRebuildsOnlyWhenAnIndexWriteTimeMoved) {
  // The stamps start at zero: the first redraw sees the index as changed.
  EXPECT_EQ(Redraw(), kRebuilt);
  EXPECT_EQ(Redraw(), Calls{});

  // Windows recycles another file: new stored file, index rewritten.
  machine.File('C', "RECYCLED/Dc2.txt", "2");
  WriteIndex({{"C:\\one.txt", 1, 10}, {"C:\\two.txt", 2, 20}});
  Touch(5);
  EXPECT_EQ(Redraw(), kRebuilt);
  EXPECT_EQ(module.Panel->List.Count(), 2);
  EXPECT_EQ(Redraw(), Calls{});

  // A write time that moves backwards is a change too.
  Touch(-60);
  EXPECT_EQ(Redraw(), kRebuilt);

  // An index removed from outside is no change; its return is.
  fs::remove(IndexFile());
  EXPECT_EQ(Redraw(), Calls{});
  EXPECT_EQ(Folders.Stamps[1]->dwLowDateTime, 0u);
  EXPECT_EQ(Folders.Stamps[1]->dwHighDateTime, 0u);
  WriteIndex({{"C:\\one.txt", 1, 10}});
  EXPECT_EQ(Redraw(), kRebuilt);
}

TEST_F(RefreshTest, AFileRecycledByTheShellShowsAtTheNextRedraw) {
  EXPECT_EQ(Redraw(), kRebuilt);
  // Set the index back a minute so that the shell's append moves its write
  // time whatever the file system's clock granularity.
  Touch(-60);
  EXPECT_EQ(Redraw(), kRebuilt);
  ASSERT_EQ(module.Panel->List.Count(), 1);

  machine.File('C', "Docs/new report.txt", "fresh");
  char from[] = "C:\\Docs\\new report.txt\0";
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from;
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT;
  ASSERT_EQ(SHFileOperationA(&op), 0);

  EXPECT_EQ(Redraw(), kRebuilt);
  ASSERT_EQ(module.Panel->List.Count(), 2);
  EXPECT_STREQ(module.Panel->List[1]->FindData->cFileName, "C:\\Docs\\new report.txt");
  EXPECT_EQ(Redraw(), Calls{});
}

TEST_F(RefreshTest, SwitchingToModeSixOrSevenRebuildsWithTheColumns) {
  struct Case {
    int viewMode;
    Calls calls;
  } cases[] = {
      {6, {"Control\t1", "Control\t1", "SaveScreen", "RestoreScreen", "Control\t3\t1",
           "Control\t5\t0"}},
      {7, {"Control\t1", "Control\t1", "SaveScreen", "RestoreScreen", "Control\t3\t1",
           "Control\t5\t0"}},
      {2, {"Control\t1"}},
      {4, {"Control\t1"}},
  };
  for (const Case& c : cases) {
    module.Host.ViewMode = c.viewMode;
    module.Host.Take();
    EXPECT_EQ(ProcessEvent(module.Panel, FE_CHANGEVIEWMODE, nullptr), 0);
    EXPECT_EQ(module.Host.Take(), c.calls) << c.viewMode;
  }
  // The rebuild of mode 7 left the columns on the item array.
  ASSERT_EQ(module.Panel->PanelItems.Count(), 1);
  EXPECT_EQ(Copy(module.Panel->PanelItems.Items()[0].CustomColumnNumber), 2);
  EXPECT_STREQ(module.Panel->PanelItems.Items()[0].CustomColumnData[0], "C:\\RECYCLED\\dc1.txt");

  for (int event : {int{FE_IDLE}, int{FE_CLOSE}, 42}) {
    module.Host.Take();
    EXPECT_EQ(ProcessEvent(module.Panel, event, nullptr), 0);
    EXPECT_EQ(module.Host.Take(), Calls{}) << event;
  }
}

}  // namespace
