// Mended: an item whose exact original path only the UTF-16 part of its
// record holds goes back under that path, through the wide file calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/restore.h"
#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;

void SelectAll(testbin::Module& module) {
  PluginPanelItem* items = nullptr;
  int count = 0;
  GetFindData(module.Panel, &items, &count, 0);
  module.Host.Selected.assign(items, items + count);
  for (auto& item : module.Host.Selected) item.CustomColumnData = nullptr;
  FreeFindData(module.Panel, items, count);
}

const std::vector<testbin::Record> kRecords = {
    // The code page (1252) lacks 新: the panel shows the short form.
    {"C:\\DOCUME~1\\ABC~1.TXT", 1, 10, u"C:\\Documents and Settings\\ABC\u65b0.txt"},
    // It holds é: the panel shows the long path, which is used as it is.
    {"C:\\DOCUME~1\\RSUM~1.TXT", 2, 20, u"C:\\Documents and Settings\\R\u00e9sum\u00e9.txt"},
};

TEST(RestoreWide, TheExactLongPathWhereTheSystemHasWideCalls) {
  TestMachine machine(emu::MachineDesc("nt4"));
  machine.File('C', "RECYCLER/S-1-5-21-1/INFO", IndexBytes(kRecords, 800));
  machine.File('C', "RECYCLER/S-1-5-21-1/Dc1.TXT", "new");
  machine.File('C', "RECYCLER/S-1-5-21-1/Dc2.TXT", "resume");
  testbin::Module module("C:\\RECYCLER\\S-1-5-21-1");
  SetFileApisToOEM();
  SelectAll(module);
  ASSERT_EQ(module.Host.Selected.size(), 2u);
  ProcessKey(module.Panel, 0x74, 0);
  SetFileApisToANSI();
  EXPECT_EQ(machine.Read('C', "Documents and Settings/ABC\u65b0.txt"), "new");
  EXPECT_EQ(machine.Read('C', "Documents and Settings/R\u00e9sum\u00e9.txt"), "resume");
  EXPECT_FALSE(machine.Exists('C', "DOCUME~1"));
  EXPECT_FALSE(machine.Exists('C', "RECYCLER/S-1-5-21-1/INFO"));
}

TEST(RestoreWide, ATakenLongPathIsNotReplacedUnderAnotherName) {
  TestMachine machine(emu::MachineDesc("nt4"));
  machine.File('C', "RECYCLER/S-1-5-21-1/INFO", IndexBytes({kRecords[0]}, 800));
  machine.File('C', "RECYCLER/S-1-5-21-1/Dc1.TXT", "new");
  machine.File('C', "Documents and Settings/ABC\u65b0.txt", "there");
  testbin::Module module("C:\\RECYCLER\\S-1-5-21-1");
  SelectAll(module);
  module.Host.MessageAnswers = {0, 0};
  ProcessKey(module.Panel, 0x74, 0);
  EXPECT_EQ(machine.Read('C', "Documents and Settings/ABC\u65b0.txt"), "there");
  EXPECT_EQ(machine.Read('C', "RECYCLER/S-1-5-21-1/Dc1.TXT"), "new");
  EXPECT_FALSE(machine.Exists('C', "DOCUME~1"));
}

// A system without the wide calls restores under the path the record's
// ANSI part gives.
TEST(RestoreWide, WithoutWideCallsTheAnsiPath) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "RECYCLED/INFO2", IndexBytes({kRecords[0]}, 800));
  machine.File('C', "RECYCLED/Dc1.TXT", "new");
  testbin::Module module("C:\\RECYCLED");
  module.Panel->RecordSize = 800;
  SelectAll(module);
  ProcessKey(module.Panel, 0x74, 0);
  EXPECT_EQ(machine.Read('C', "DOCUME~1/ABC~1.TXT"), "new");
  const WCHAR root[] = {'C', ':', '\\', 0};
  EXPECT_EQ(GetFileAttributesW(root), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
}

}  // namespace
