/*
 * Drives Configure through a fake host. EditDialog sees and edits the items as the dialog got
 * them, DialogAnswers picks the item that closes the dialog, and Take returns and clears the calls
 * recorded so far. The fixture stores settings in an emulated registry and runs SetStartupInfo, so
 * Opt and the stored values start alike. Stored reads back the values that the dialog writes.
 */
#include "settings/config_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/exports.h"
#include "host/state.h"
#include "tests/module_support.h"
#include "tests/fake_host.h"
#include "tests/test_machine.h"

namespace {

// These are the eight values that OK writes, in the order Stored returns them and the fixture's
// stored texts follow. RecyclePanelMode is stored apart because the dialog leaves it as it was:
// the OK test finds it still 6.
const char* const kWritten[] = {"AddToDisksMenu",      "DisksMenuDigit",     "PathToRecycled",
                                "EnableConfirmation",  "AutomaticPathDetect", "UseStdEmptyRecycle",
                                "AutoSavePanelMode",   "DebugMode"};

struct ConfigDialog : ::testing::Test {
  ConfigDialog() : machine(emu::MachineDesc("win98")) {
    // Gives start-up one recycle folder to find; the OK test expects it to stay the table's only
    // entry.
    machine.Folder('C', "RECYCLED");
    ResetModuleState();
    // GetMsg then returns "m" plus the message number, so the recorded calls show which messages
    // were used.
    for (int i = 0; i < 60; ++i) host.Messages.push_back("m" + std::to_string(i));
    info = host.StartupInfo();
    // Stored settings: the disks entry with digit 3, a list, confirmations
    // on, the rest off, panel mode 6.
    const char* stored[] = {"1", "3", "C:\\RECYCLED;", "1", "0", "0", "0", "0"};
    for (int i = 0; i < 8; ++i) StoreSetting(kWritten[i], stored[i]);
    StoreSetting("RecyclePanelMode", "6");
    SetStartupInfo(&info);
    // Drops the calls that start-up made, so each test counts only its own.
    host.Take();
  }
  ~ConfigDialog() override { ResetModuleState(); }

  std::vector<std::string> Stored() {
    std::vector<std::string> values;
    // A value that was never written shows as <missing> in the comparison instead of ending it.
    for (const char* name : kWritten) values.push_back(StoredSetting(name).value_or("<missing>"));
    return values;
  }

  TestMachine machine;
  FakeHost host;
  PluginStartupInfo info;
  std::vector<FarDialogItem> shown;  // the items as the dialog got them
};

TEST_F(ConfigDialog, ShowsTheTemplateFilledFromTheSettings) {
  host.EditDialog = [&](FarDialogItem* items, int n) { shown.assign(items, items + n); };
  EXPECT_EQ(Configure(0), 0);  // Esc
  auto calls = host.Take();
  ASSERT_EQ(calls.size(), 1u);
  // The item texts follow item order. Item 2 carries the stored digit 3, item 6 carries the stored
  // list, and items 4 and 11 have no text.
  EXPECT_EQ(calls[0],
            "Dialog\t-1\t-1\t76\t16\t14\tm32\tm33\t3\tm34\t\tm36\tC:\\RECYCLED;\tm28\tm29\tm30\tm31\t\tm0\tm1");
  ASSERT_EQ(shown.size(), 14u);
  struct Expected { int type, x1, y1, x2, y2, focus, selected; unsigned flags; int def; };
  // Selected follows the stored settings. Items 1 and 7 are on from the stored 1s, and items 8 to
  // 10 are off from the stored 0s. The digit field, item 2, has the focus.
  const Expected expected[14] = {
      {DI_DOUBLEBOX, 3, 1, 72, 14, 0, 0, 0, 0}, {DI_CHECKBOX, 5, 2, 0, 0, 0, 1, 0, 0},
      {DI_FIXEDIT, 7, 3, 7, 3, 1, 0, 0, 0},     {DI_TEXT, 9, 3, 0, 0, 0, 0, 0, 0},
      {DI_TEXT, 5, 4, 0, 0, 0, 0, 0x10200, 0},  {DI_TEXT, 5, 5, 0, 0, 0, 0, 0, 0},
      {DI_EDIT, 5, 6, 70, 9, 0, 0, 0, 0},       {DI_CHECKBOX, 5, 8, 0, 0, 0, 1, 0, 0},
      {DI_CHECKBOX, 5, 9, 0, 0, 0, 0, 0, 0},    {DI_CHECKBOX, 5, 10, 0, 0, 0, 0, 0, 0},
      {DI_CHECKBOX, 5, 11, 0, 0, 0, 0, 0, 0},   {DI_TEXT, 5, 12, 0, 0, 0, 0, 0x10200, 0},
      {DI_BUTTON, 0, 13, 0, 0, 0, 0, 0x4000, 1}, {DI_BUTTON, 0, 13, 0, 0, 0, 0, 0x4000, 0}};
  for (int i = 0; i < 14; ++i) {
    const FarDialogItem& d = shown[i];
    const Expected& e = expected[i];
    // The fields are compared as whole rows, so a mismatch prints every field of the item.
    EXPECT_EQ((std::vector<long>{d.Type, d.X1, d.Y1, d.X2, d.Y2, d.Focus, d.Selected, (long)d.Flags,
                                 d.DefaultButton}),
              (std::vector<long>{e.type, e.x1, e.y1, e.x2, e.y2, e.focus, e.selected, (long)e.flags, e.def}))
        << "item " << i;
  }
}

TEST_F(ConfigDialog, AnyCloseButOkChangesNothing) {
  // The OK button is 12 (see the next test). Esc (-1) and any other item number must drop the
  // edits made below.
  for (int answer : {-1, 13, 6}) {
    host.DialogAnswers.push_back(answer);
    host.EditDialog = [](FarDialogItem* items, int) {
      items[1].Selected = 0;
      std::strcpy(items[6].Data, "D:\\X");
    };
    Settings before = Opt;
    EXPECT_EQ(Configure(0), 0) << answer;
    // Compares the whole record byte by byte, including the path buffer.
    EXPECT_EQ(std::memcmp(&before, &Opt, sizeof Opt), 0) << answer;
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1", "3", "C:\\RECYCLED;", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(host.Take().size(), 1u);  // the dialog, no notice
  }
}

TEST_F(ConfigDialog, OkStoresInMemoryAndRegistryThenShowsTheNotice) {
  host.DialogAnswers.push_back(12);
  host.EditDialog = [](FarDialogItem* items, int) {
    std::strcpy(items[2].Data, "");  // empty digit stores 0
    std::strcpy(items[6].Data, "D:\\RECYCLED;E:\\RECYCLED");
    items[7].Selected = 0;
    items[8].Selected = 1;
    items[9].Selected = 5;  // any nonzero value is kept as it is
    items[10].Selected = 1;
  };
  EXPECT_EQ(Configure(0), 1);
  EXPECT_EQ(Opt.DisksMenuDigit, 0);
  EXPECT_STREQ(Opt.PathToRecycled, "D:\\RECYCLED;E:\\RECYCLED");
  EXPECT_EQ(Opt.UseStdEmptyRecycle, 5);
  // RecyclePanelMode is not in the dialog, so it keeps the stored 6.
  EXPECT_EQ(Opt.RecyclePanelMode, 6);
  // DebugMode stays 0 because the disks-menu entry is still on.
  EXPECT_EQ(Stored(),
            (std::vector<std::string>{"1", "0", "D:\\RECYCLED;E:\\RECYCLED", "0", "1", "5", "1", "0"}));
  EXPECT_EQ(StoredSetting("RecyclePanelMode"), "6");
  auto calls = host.Take();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], "Message\t1\t1\tm32\tm47\tm48\tm0");
  // The recycle folder table keeps what start-up found.
  ASSERT_EQ(Folders.Count, 1);
}

TEST_F(ConfigDialog, DebugModeFollowsTheDisksEntryAndTheDigit) {
  struct Case { int addToDisks; const char* digit; int debugBefore; int debugAfter; };
  const Case cases[] = {
      {0, "9", 0, 1},  // entry off and the digit: on
      {1, "9", 1, 0},  // entry on: always off
      {1, "2", 1, 0},
      {0, "2", 1, 1},  // entry off, another digit: kept
      {0, "2", 0, 0},
      {0, "x", 1, 1},  // not a digit reads 0
  };
  for (const Case& c : cases) {
    // Set before each run, so the cases can tell a kept value from a switched one.
    Opt.DebugMode = c.debugBefore;
    host.DialogAnswers.push_back(12);
    host.EditDialog = [&](FarDialogItem* items, int) {
      items[1].Selected = c.addToDisks;
      std::strcpy(items[2].Data, c.digit);
    };
    EXPECT_EQ(Configure(0), 1);
    EXPECT_EQ(Opt.DebugMode, c.debugAfter) << c.addToDisks << " " << c.digit;
    EXPECT_EQ(StoredSetting("DebugMode"), std::to_string(c.debugAfter));
  }
  EXPECT_EQ(kDebugModeDigit, 9);
}

// A list longer than the field: whole entries shown, the stored list kept
// unless the user changed the field.
TEST_F(ConfigDialog, ListLongerThanTheFieldIsNeverCut) {
  std::string list;
  // Each entry has 32 or more characters and ends in ";". Entries are added until the list passes
  // 1500 characters, which is longer than the field.
  for (int i = 0; list.size() < 1500; ++i) list += "C:\\Some\\Longer\\Folder" + std::to_string(i) + "\\RECYCLED;";
  // Set in memory only; the registry keeps the fixture's list until OK stores this one.
  std::strcpy(Opt.PathToRecycled, list.c_str());

  host.DialogAnswers.push_back(12);
  std::string field;
  host.EditDialog = [&](FarDialogItem* items, int) { field = items[6].Data; };
  EXPECT_EQ(Configure(0), 1);
  // The field holds at most 511 characters. More than 400 shows that it was filled with whole
  // entries up to near that size.
  ASSERT_LE(field.size(), 511u);
  ASSERT_GT(field.size(), 400u);
  EXPECT_EQ(list.compare(0, field.size(), field), 0);
  EXPECT_EQ(field.back(), ';');  // ends after a whole entry
  // An untouched field stores the whole list, not just the part it showed.
  EXPECT_EQ(StoredSetting("PathToRecycled"), list);
  EXPECT_EQ(Opt.PathToRecycled, list);

  host.DialogAnswers.push_back(12);
  // Once the user edits the field, its text replaces the list.
  host.EditDialog = [&](FarDialogItem* items, int) { std::strcpy(items[6].Data, "D:\\RECYCLED"); };
  EXPECT_EQ(Configure(0), 1);
  EXPECT_EQ(StoredSetting("PathToRecycled"), "D:\\RECYCLED");
}

TEST(FitPathList, WholeEntriesOnly) {
  struct Case { const char* list; unsigned room; const char* shown; bool whole; };
  // Entries end at a blank, "," or ";". With room 6 the result is "AA;BB;" with its separator, and
  // with room 5 it is "AA;BB" without it. Room 4 stops after "AA ", and a first entry longer than
  // the room shows nothing.
  const Case cases[] = {
      {"A;B", 3, "A;B", true},     {"", 0, "", true},
      {"AA;BB;CC", 6, "AA;BB;", false}, {"AA;BB;CC", 5, "AA;BB", false},
      {"AA BB,CC", 4, "AA ", false},   {"AAAAAA;B", 3, "", false},
  };
  for (const Case& c : cases) {
    char shown[64];
    bool whole = false;
    FitPathList(c.list, c.room, shown, whole);
    EXPECT_STREQ(shown, c.shown) << c.list << " " << c.room;
    EXPECT_EQ(whole, c.whole) << c.list;
  }
}

}  // namespace
