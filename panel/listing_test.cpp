/*
 * Checks the listing end to end on an emulated machine. Index files and stored files are written,
 * then the host's GetFindData call is made and the returned item array inspected. Further cases
 * cover the delete-time text and repeated listings while the index changes. Others cover bins with
 * no index or a missing folder, listing inside a deleted folder with the navigation state set by
 * hand, and entries whose shown name or real path would not fit.
 */
#include "panel/listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "panel/panel_items.h"
#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;
using testbin::Module;
using testbin::TimeOf;

// SYSTEMTIME's fields run year, month, day of week, day, hour, minute, second and millisecond. The
// first case gives day 9, month 1, year 01 and 08:05, with 59.999 seconds dropped rather than
// rounded.
TEST(DeleteTimeText, WritesDayMonthYearHourMinute) {
  struct Case {
    SYSTEMTIME time;
    const char* text;
  } cases[] = {
      {{2001, 1, 2, 9, 8, 5, 59, 999}, "09.01.01 08:05"},
      {{1999, 12, 5, 31, 23, 59, 0, 0}, "31.12.99 23:59"},
      {{1601, 1, 1, 1, 0, 0, 0, 0}, "01.01.01 00:00"},
      {{2015, 5, 6, 23, 1, 50, 28, 0}, "23.05.15 01:50"},
      // Only a damaged record has a year past 9999: the third and fourth
      // digits of the year's text are shown, as for any other year.
      {{12345, 6, 0, 7, 8, 9, 0, 0}, "07.06.34 08:09"},
  };
  for (const Case& c : cases) {
    // Fourteen characters, "dd.mm.yy hh:mm", plus the terminator.
    char text[15];
    DeleteTimeText(c.time, text, sizeof(text));
    EXPECT_STREQ(text, c.text);
  }
}

// One deleted file, listed in each view mode.
TEST(Listing, FillsItemsAndTheCustomColumnsOfModesSixAndSeven) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "RECYCLED/Dc12.txt", "12345");
  machine.File('C', "RECYCLED/INFO2",
               IndexBytes({{"C:\\Docs\\report.txt", 12, TimeOf(1999, 3, 5, 14, 7, 33)}}, 280));
  struct Case {
    int viewMode;
    const char* c0;  // null: no custom columns
  } cases[] = {
      {4, nullptr},
      {6, "dc12.txt"},
      {7, "C:\\RECYCLED\\dc12.txt"},
      {2, nullptr},
  };
  Module module("C:\\RECYCLED");
  // Only modes 6 and 7 get custom columns. The first is the stored file's name in lower case (mode
  // 6) or its full real path (mode 7), and the second is the delete time.
  for (const Case& c : cases) {
    module.Host.ViewMode = c.viewMode;
    PluginPanelItem* items = nullptr;
    int count = -1;
    EXPECT_EQ(GetFindData(module.Panel, &items, &count, OPM_FIND), TRUE);
    ASSERT_EQ(count, 1);
    const PluginPanelItem& item = items[0];
    EXPECT_STREQ(item.FindData.cFileName, "C:\\Docs\\report.txt");
    // Both the size and the pack size come from the stored file's 5 bytes.
    EXPECT_EQ(Copy(item.FindData.nFileSizeLow), 5u);
    EXPECT_EQ(Copy(item.PackSize), 5u);
    EXPECT_EQ(Copy(item.PackSizeHigh), 0u);
    EXPECT_EQ(Copy(item.Flags), 0u);
    EXPECT_EQ(Copy(item.Description), nullptr);
    EXPECT_EQ(Copy(item.Owner), nullptr);
    if (c.c0) {
      ASSERT_EQ(Copy(item.CustomColumnNumber), 2) << c.viewMode;
      EXPECT_STREQ(item.CustomColumnData[0], c.c0);
      EXPECT_STREQ(item.CustomColumnData[1], "05.03.99 14:07");
    } else {
      EXPECT_EQ(Copy(item.CustomColumnNumber), 0) << c.viewMode;
      EXPECT_EQ(Copy(item.CustomColumnData), nullptr);
    }
    // Freeing must also empty the panel's item array, and this is checked on every round.
    FreeFindData(module.Panel, items, count);
    EXPECT_EQ(module.Panel->PanelItems.Items(), nullptr);
    EXPECT_EQ(module.Panel->PanelItems.Count(), 0);
  }
  // The host's panel information is asked for, and the screen kept around
  // the build.
  std::vector<std::string> calls = module.Host.Take();
  // The panel-info request, SaveScreen and RestoreScreen come first, in the order BuildListing
  // issues them.
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
            (std::vector<std::string>{"Control\t1", "SaveScreen", "RestoreScreen"}));
}

// Listings one after another, of a bin that grows and shrinks: each shows
// the bin as it is then, custom columns included.
TEST(Listing, EachListingShowsTheBinAsItIsThen) {
  TestMachine machine(emu::MachineDesc("win98"));
  for (int n = 1; n <= 4; ++n)
    machine.File('C', "RECYCLED/Dc" + std::to_string(n) + ".txt", std::string(n, 'x'));
  Module module("C:\\RECYCLED");
  module.Host.ViewMode = 7;
  // The counts rise, fall, repeat and reach zero, so a listing that kept entries from the one
  // before would show the wrong count.
  for (int count : {3, 2, 1, 4, 4, 0, 2}) {
    std::vector<testbin::Record> records;
    for (int n = 1; n <= count; ++n)
      records.push_back({"C:\\f" + std::to_string(n) + ".txt", n, TimeOf(2001, 1, n, 0, 0)});
    // The index is rewritten before each listing, while stored files Dc1 to Dc4 stay on disk
    // throughout.
    machine.File('C', "RECYCLED/INFO2", IndexBytes(records, 280));
    PluginPanelItem* items = nullptr;
    int got = -1;
    GetFindData(module.Panel, &items, &got, 0);
    ASSERT_EQ(got, count);
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i + 1);
      EXPECT_EQ(std::string(items[i].FindData.cFileName), "C:\\f" + n + ".txt");
      EXPECT_EQ(Copy(items[i].FindData.nFileSizeLow), static_cast<DWORD>(i + 1));
      ASSERT_EQ(Copy(items[i].CustomColumnNumber), 2);
      EXPECT_EQ(std::string(items[i].CustomColumnData[0]), "C:\\RECYCLED\\dc" + n + ".txt");
      // Record n was deleted on day n of January 2001, so its time text is "0n.01.01 00:00".
      EXPECT_EQ(std::string(items[i].CustomColumnData[1]), "0" + n + ".01.01 00:00");
    }
    FreeFindData(module.Panel, items, got);
    EXPECT_EQ(module.Panel->PanelItems.Items(), nullptr);
  }
}

TEST(Listing, AnEmptyBinGivesNoItems) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.Folder('C', "RECYCLED");  // no index
  // The three tables are: no folders at all, a folder with no index, and a table that also names a
  // folder that does not exist.
  for (const char* folders : {"", "C:\\RECYCLED", "C:\\RECYCLED;C:\\NOWHERE"}) {
    Module module(folders);
    PluginPanelItem* items = nullptr;
    int count = -1;
    EXPECT_EQ(GetFindData(module.Panel, &items, &count, 0), TRUE);
    EXPECT_EQ(count, 0) << folders;
    FreeFindData(module.Panel, items, count);
  }
}

TEST(Listing, InsideADeletedFolderListsTheRealDirectoryUnderItsShownName) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "RECYCLED/Dc5/a.txt", "a");
  machine.Folder('C', "RECYCLED/Dc5/sub");
  Module module("C:\\RECYCLED");
  // The navigation is set by hand as if the panel had entered the stored folder dc5, shown as
  // C:\Temp\Old.
  std::strcpy(Nav.RealDir, "C:\\RECYCLED\\dc5");
  std::strcpy(Nav.TopRealDir, Nav.RealDir);
  std::strcpy(Nav.ShownDir, "C:\\Temp\\Old");
  std::strcpy(Nav.TopShownDir, Nav.ShownDir);
  // Every entry of the deleted folder carries this time, not its own.
  Nav.TopDeleteTime = FILETIME{77, 1};

  BuildListing(*module.Panel);
  const StrobjList& list = module.Panel->List;
  ASSERT_EQ(list.Count(), 2);
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < list.Count(); ++i) {
    entries.emplace_back(list[i]->FindData->cFileName, list[i]->RealPath);
    EXPECT_EQ(list[i]->DeleteTime->dwLowDateTime, 77u);
    EXPECT_EQ(list[i]->DeleteTime->dwHighDateTime, 1u);
  }
  // The entries are sorted so the check does not depend on the list's order.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{
                         {"C:\\Temp\\Old\\a.txt", "C:\\RECYCLED\\dc5\\a.txt"},
                         {"C:\\Temp\\Old\\sub", "C:\\RECYCLED\\dc5\\sub"}}));
}

// A shown name (260 bytes) or real path (280 bytes) that would not fit is
// not cut: the entry is left out.
TEST(Listing, LeavesOutEntriesWhoseNamesDoNotFit) {
  TestMachine machine(emu::MachineDesc("win98"));
  // 240 characters of d under "C:\RECYCLED\dc5\" give a 256-character real directory.
  const std::string deep = "RECYCLED/Dc5/" + std::string(240, 'd');
  machine.File('C', "RECYCLED/Dc5/a", "");
  machine.File('C', "RECYCLED/Dc5/abcdefghijklmnopqrstuvw", "");
  machine.File('C', deep + "/a", "");
  machine.File('C', deep + "/abcdefghijklmnopqrstuvw", "");
  struct Case {
    const char* what;
    std::string realDir;
    std::string shownDir;
  } cases[] = {
      // 256 + "\a" fits 259 bytes; 256 + "\" + 23 does not.
      {"shown name", "C:\\RECYCLED\\dc5", "C:\\" + std::string(253, 's')},
      // 256 + "\a" fits 279 bytes; 256 + "\" + 23 does not.
      {"real path", "C:\\RECYCLED\\dc5\\" + std::string(240, 'd'), "C:\\Temp\\Old"},
  };
  Module module("C:\\RECYCLED");
  for (const Case& c : cases) {
    std::strcpy(Nav.RealDir, c.realDir.c_str());
    std::strcpy(Nav.TopRealDir, Nav.RealDir);
    std::strcpy(Nav.ShownDir, c.shownDir.c_str());
    std::strcpy(Nav.TopShownDir, Nav.ShownDir);
    BuildListing(*module.Panel);
    // Only "a" fits; the 23-character name is left out in both cases.
    ASSERT_EQ(module.Panel->List.Count(), 1) << c.what;
    EXPECT_EQ(std::string(module.Panel->List[0]->FindData->cFileName), c.shownDir + "\\a");
    EXPECT_EQ(std::string(module.Panel->List[0]->RealPath), c.realDir + "\\a");
  }
  // Clears the navigation so later tests start at the bin's root.
  EmptyNavigation();
}

}  // namespace
