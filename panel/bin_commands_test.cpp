/*
 * Drives the panel's key commands and PutFiles on an emulated Windows 98 drive. Bin writes an
 * INFO2 index of three 280-byte records with their stored copies, lists it through GetFindData and
 * gives the chosen items to the fake host as its selection. Each test then sets the host's answers
 * and sends a key to ProcessKey. It compares the recorded host calls, which are tab-separated text
 * with message numbers written as <n>, and it checks the files left on the drive and the rewritten
 * index.
 */
#include "panel/bin_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panel/put_files.h"
#include "tests/test_bin.h"
#include "settings/settings.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;

// Counts how often one exact call text appears in a recording.
int Count(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// A Windows 98 bin of two files and a folder, listed, with the items named
// by `chosen` (original paths) reported as the host's selection.
struct Bin {
  // Stored names carry the record number after the drive letter, so record 2 is the folder Dc2.
  // The module is made last, once the drive holds the bin.
  Bin() : machine(emu::MachineDesc("win98")) {
    machine.File('C', "RECYCLED/INFO2",
                 IndexBytes({{"C:\\Docs\\a.txt", 1, 10}, {"C:\\Docs\\Folder", 2, 20}, {"C:\\Docs\\b.txt", 3, 30}},
                            280));
    machine.File('C', "RECYCLED/Dc1.txt", "a");
    machine.File('C', "RECYCLED/Dc2/inner.txt", "inner");
    machine.File('C', "RECYCLED/Dc3.txt", "b");
    module = std::make_unique<testbin::Module>("C:\\RECYCLED");
  }
  // Items are copied in the order of chosen. Their custom column pointers are cleared because
  // FreeFindData releases what the listing handed out.
  void Choose(const std::vector<std::string>& chosen) {
    PluginPanelItem* items = nullptr;
    int count = 0;
    GetFindData(module->Panel, &items, &count, 0);
    module->Host.Selected.clear();
    for (const std::string& name : chosen)
      for (int i = 0; i < count; ++i)
        if (name == items[i].FindData.cFileName) {
          module->Host.Selected.push_back(items[i]);
          module->Host.Selected.back().CustomColumnData = nullptr;
          module->Host.Selected.back().CustomColumnNumber = 0;
        }
    FreeFindData(module->Panel, items, count);
    // Throws away the calls made so far, so each recording starts at the command under test.
    module->Host.Take();
  }
  FakeHost& Host() { return module->Host; }
  RecycledPanel& Panel() { return *module->Panel; }

  TestMachine machine;
  std::unique_ptr<testbin::Module> module;
};

// With no item reported (the cursor on ".." and nothing selected) there is
// nothing to view or edit: the host gets the key back, the saved screen is
// given back.
TEST(ViewAndEdit, NothingReportedReadsNothingAndReturnsZero) {
  Bin bin;
  bin.Choose({});
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x72, 0), 0);
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x73, 0), 0);
  const std::vector<std::string> calls = bin.Host().Take();
  // F3 makes one panel call. F4 saves the screen before its panel call and restores it afterwards,
  // even though it returns 0.
  EXPECT_EQ(calls, (std::vector<std::string>{"Control\t1", "SaveScreen", "Control\t1", "RestoreScreen"}));
}

TEST(ViewAndEdit, AFileOpensWhereItLiesAFolderGoesBackToTheHost) {
  Bin bin;
  bin.Choose({"C:\\Docs\\a.txt"});
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x72, 0), 1);
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x73, 0), 1);
  // The viewer and editor both get the stored copy's listed path and a title made of message 16,
  // "> " and the original path.
  EXPECT_EQ(bin.Host().Take(),
            (std::vector<std::string>{"Control\t1", "Viewer\tC:\\RECYCLED\\dc1.txt\t<16>> C:\\Docs\\a.txt",
                                      "SaveScreen", "Control\t1",
                                      "Editor\tC:\\RECYCLED\\dc1.txt\t<16>> C:\\Docs\\a.txt", "RestoreScreen"}));
  bin.Choose({"C:\\Docs\\Folder"});
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x72, 0), 0);
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x73, 0), 0);
  const auto calls = bin.Host().Take();
  // A folder opens nothing and leaves saves and restores balanced.
  EXPECT_EQ(Count(calls, "SaveScreen"), Count(calls, "RestoreScreen"));
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("Viewer", 0) == 0 || c.rfind("Editor", 0) == 0; }),
            0);
  // Other modifiers are the host's.
  for (unsigned state : {1u, 2u, 5u, 6u}) EXPECT_EQ(ProcessKey(&bin.Panel(), 0x77, state), 0);
  // Only the command keys are taken; 0x74 with state 4 also returns 0.
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x74, 4), 0);
}

TEST(DeleteForGood, DeclinedDeletesNothingAcceptedDeletesFilesAndFolders) {
  Bin bin;
  Opt.EnableConfirmation = 1;
  bin.Choose({"C:\\Docs\\a.txt", "C:\\Docs\\Folder"});
  // An answer of 1 declines the question: the screen is saved and restored, and no file goes.
  bin.Host().MessageAnswers = {1};
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x77, 0), 1);
  auto calls = bin.Host().Take();
  EXPECT_EQ(calls, (std::vector<std::string>{"SaveScreen", "Control\t1",
                                             "Message\t1\t2\t<5>\t<24>\t2 <4>\t<7>\t<8>", "RestoreScreen"}));
  EXPECT_TRUE(bin.machine.Exists('C', "RECYCLED/Dc1.txt"));
  EXPECT_TRUE(bin.machine.Exists('C', "RECYCLED/Dc2/inner.txt"));

  bin.Host().MessageAnswers = {0};
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x77, 0), 1);
  calls = bin.Host().Take();
  EXPECT_EQ(Count(calls, "Message\t1\t2\t<5>\t<24>\t2 <4>\t<7>\t<8>"), 1);
  // The progress line is message 16, ">" and the original path, padded with spaces to 35 columns.
  std::string progress = "<16>>C:\\Docs\\a.txt";
  progress.resize(35, ' ');
  EXPECT_EQ(Count(calls, "Message\t0\t0\t<5>\t" + progress), 1);
  EXPECT_EQ(calls.back(), "Control\t5\t0");
  EXPECT_FALSE(bin.machine.Exists('C', "RECYCLED/Dc1.txt"));
  EXPECT_FALSE(bin.machine.Exists('C', "RECYCLED/Dc2"));
  EXPECT_TRUE(bin.machine.Exists('C', "RECYCLED/Dc3.txt"));
  // The index is rewritten to hold only the remaining record, 3, and the listing shows only its
  // path.
  EXPECT_EQ(bin.machine.Read('C', "RECYCLED/INFO2"), IndexBytes({{"C:\\Docs\\b.txt", 3, 30}}, 280));
  EXPECT_EQ(bin.module->Names(), (std::vector<std::string>{"C:\\Docs\\b.txt"}));
}

// An empty list and nothing chosen is no choice of the whole bin: the shell
// is not asked to empty it.
TEST(DeleteForGood, NothingChosenNeverEmptiesTheBinThroughTheShell) {
  Bin bin;
  Opt.UseStdEmptyRecycle = 1;
  // The list is cleared both before and after Choose, because Choose's own listing fills it again.
  // Zero listed and zero chosen must not count as the whole bin.
  bin.Panel().List.Clear();
  bin.Choose({});
  bin.Panel().List.Clear();
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x77, 0), 1);
  EXPECT_TRUE(bin.machine.Exists('C', "RECYCLED/Dc1.txt"));
  EXPECT_TRUE(bin.machine.Exists('C', "RECYCLED/Dc3.txt"));
  // Every item chosen: the shell's own emptying, without a question.
  bin.Choose({"C:\\Docs\\a.txt", "C:\\Docs\\Folder", "C:\\Docs\\b.txt"});
  // With three listed, three chosen and the setting on, the shell empties the bin without a
  // question.
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x77, 0), 1);
  EXPECT_FALSE(bin.machine.Exists('C', "RECYCLED/Dc1.txt"));
  EXPECT_FALSE(bin.machine.Exists('C', "RECYCLED/Dc2"));
}

TEST(EmptyBin, AskedWhateverTheSettingSaysDeclinedKeepsEverything) {
  Bin bin;
  // An answer of -1 counts as declined and 0 as accepted; the question is asked both times.
  bin.Host().MessageAnswers = {-1, 0};
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x77, 4), 1);
  EXPECT_TRUE(bin.machine.Exists('C', "RECYCLED/Dc1.txt"));
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x77, 4), 1);
  const auto calls = bin.Host().Take();
  EXPECT_EQ(Count(calls, "Message\t1\t2\t<44>\t<45>\t<41>\t<7>\t<8>"), 2);
  EXPECT_EQ(Count(calls, "SaveScreen"), 2);
  EXPECT_EQ(Count(calls, "RestoreScreen"), 2);
  for (const char* gone : {"Dc1.txt", "Dc2", "Dc3.txt", "INFO2"})
    EXPECT_FALSE(bin.machine.Exists('C', std::string("RECYCLED/") + gone)) << gone;
  // After emptying, the stored items and INFO2 are gone and only INFO2.bak remains.
  EXPECT_TRUE(bin.machine.Exists('C', "RECYCLED/INFO2.bak"));
  EXPECT_EQ(bin.Panel().List.Count(), 0);
}

TEST(Tidy, AskedWhateverTheSettingSaysThenBothPanelsUpdated) {
  Bin bin;
  // An orphan is a stored file with no index record. It is the only thing tidying removes here.
  bin.machine.File('C', "RECYCLED/Dc9.txt", "orphan");
  bin.Host().MessageAnswers = {1, 0};
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x76, 0), 1);
  EXPECT_TRUE(bin.machine.Exists('C', "RECYCLED/Dc9.txt"));
  EXPECT_EQ(ProcessKey(&bin.Panel(), 0x76, 0), 1);
  EXPECT_FALSE(bin.machine.Exists('C', "RECYCLED/Dc9.txt"));
  const auto calls = bin.Host().Take();
  const std::vector<std::string> tail(calls.end() - 4, calls.end());
  // The last four host calls are the update of both panels; tidying saves no screen.
  EXPECT_EQ(tail, (std::vector<std::string>{"Control\t3\t0", "Control\t5\t0", "Control\t4\t0", "Control\t6\t0"}));
  EXPECT_EQ(Count(calls, "SaveScreen"), 0);
}

// The host hands OEM names; the shell takes ANSI ones.
TEST(PutFiles, NamesReachTheShellInItsCodePage) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "Temp/Résumé.doc", "cv");
  machine.File('C', "Temp/plain.txt", "p");
  testbin::Module module("C:\\RECYCLED");
  Opt.EnableConfirmation = 1;
  // With the file functions set to OEM, names from the host arrive as OEM bytes, while the index
  // must hold their ANSI form.
  SetFileApisToOEM();
  module.Host.CurDir = "C:\\Temp";
  module.Host.MessageAnswers = {0};
  PluginPanelItem items[2] = {};
  std::snprintf(items[0].FindData.cFileName, sizeof(items[0].FindData.cFileName), "R\x82sum\x82.doc");
  std::snprintf(items[1].FindData.cFileName, sizeof(items[1].FindData.cFileName), "plain.txt");
  EXPECT_EQ(PutFiles(module.Panel, items, 2, 1, 0), 1);
  SetFileApisToANSI();
  EXPECT_EQ(module.Host.Take(),
            (std::vector<std::string>{"Message\t1\t2\t<5>\t<24>\t2 <4>\t<7>\t<8>", "Control\t2",
                                      "Message\t0\t0\t<5>\tC:\\Temp\\R\x82sum\x82.doc",
                                      "Message\t0\t0\t<5>\tC:\\Temp\\plain.txt"}));
  EXPECT_FALSE(machine.Exists('C', "Temp/Résumé.doc"));
  EXPECT_FALSE(machine.Exists('C', "Temp/plain.txt"));
  const std::string index = machine.Read('C', "RECYCLED/INFO2");
  // The index is a 20-byte header followed by two 280-byte records. The first record's path starts
  // right after the header, and the first stored copy in a fresh bin is Dc0.
  ASSERT_EQ(index.size(), 20u + 2 * 280);
  EXPECT_EQ(std::string(index.c_str() + 20), "C:\\Temp\\R\xE9sum\xE9.doc");
  EXPECT_EQ(machine.Read('C', "RECYCLED/Dc0.doc"), "cv");
}

TEST(PutFiles, APathThatDoesNotFitOrCannotBeWrittenIsRefusedAndStays) {
  TestMachine machine(emu::MachineDesc("win98"));
  const std::string deep(250, 'd');
  machine.File('C', deep + "/long-name.txt", "x");
  machine.File('C', "Temp/a\xE2\x94\x80" "b.txt", "box");  // a box-drawing character
  testbin::Module module("C:\\RECYCLED");
  SetFileApisToOEM();
  PluginPanelItem item = {};
  std::snprintf(item.FindData.cFileName, sizeof(item.FindData.cFileName), "long-name.txt");
  module.Host.CurDir = "C:\\" + deep;
  EXPECT_EQ(PutFiles(module.Panel, &item, 1, 0, 0), 1);
  // The second refusal uses a name that the test expects cannot be written for the shell.
  std::snprintf(item.FindData.cFileName, sizeof(item.FindData.cFileName), "a\xC4" "b.txt");
  module.Host.CurDir = "C:\\Temp";
  EXPECT_EQ(PutFiles(module.Panel, &item, 1, 0, 0), 1);
  SetFileApisToANSI();
  const auto calls = module.Host.Take();
  ASSERT_EQ(calls.size(), 4u);
  // Each refusal is a message naming the full path, <49> for the long path and <50> for the other
  // name. Both files stay where they are, and no RECYCLED folder is made.
  EXPECT_EQ(calls[1], "Message\t1\t1\t<5>\t<49>\tC:\\" + deep + "\\long-name.txt\t<0>");
  EXPECT_EQ(calls[3], "Message\t1\t1\t<5>\t<50>\tC:\\Temp\\a\xC4" "b.txt\t<0>");
  EXPECT_TRUE(machine.Exists('C', deep + "/long-name.txt"));
  EXPECT_TRUE(machine.Exists('C', "Temp/a\xE2\x94\x80" "b.txt"));
  EXPECT_FALSE(machine.Exists('C', "RECYCLED"));
}

}  // namespace
