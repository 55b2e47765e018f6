// The panel's item list and its reread: the selection found again by name,
// the cursor kept on its item.
#include "emuhost/core/panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

PluginPanelItem Named(const std::string& name) {
  PluginPanelItem item{};
  std::strcpy(item.FindData.cFileName, name.c_str());
  return item;
}

void Fill(Panel& panel, const std::vector<std::string>& names, bool dots = true) {
  if (dots) panel.items.AddDots();
  for (const std::string& name : names) panel.items.AddCopy(Named(name));
}

std::vector<std::string> SelectedNames(const Panel& panel) {
  std::vector<std::string> names;
  for (int i = 0; i < panel.items.Count(); ++i)
    if (panel.items.Selected(i)) names.push_back(panel.items.Name(i));
  return names;
}

TEST(PanelReread, KeepsTheSelectionByNameAndTheCursorOnItsItem) {
  Panel panel;
  Fill(panel, {"C:\\a", "C:\\b", "C:\\c", "C:\\d"});
  panel.Select(1, true);
  panel.Select(3, true);
  panel.Select(4, true);
  panel.cursor = 3;  // C:\c

  Panel::Remembered kept = panel.Forget(true);
  EXPECT_EQ(panel.items.Count(), 0);
  // The new list: another order, "C:\d" gone, a new item.
  Fill(panel, {"C:\\c", "C:\\new", "C:\\a", "C:\\b"});
  panel.Recall(kept);
  EXPECT_EQ(SelectedNames(panel), (std::vector<std::string>{"C:\\c", "C:\\a"}));
  EXPECT_EQ(panel.items.SelectedCount(), 2);
  EXPECT_EQ(panel.cursor, 1);

  // Without keeping, nothing is selected; the cursor still follows its name.
  kept = panel.Forget(false);
  Fill(panel, {"C:\\a", "C:\\c"});
  panel.Recall(kept);
  EXPECT_TRUE(SelectedNames(panel).empty());
  EXPECT_EQ(panel.cursor, 2);

  // A vanished cursor item leaves the cursor in place, within the list.
  panel.cursor = 2;
  kept = panel.Forget(true);
  Fill(panel, {"C:\\x"});
  panel.Recall(kept);
  EXPECT_EQ(panel.cursor, 1);
  kept = panel.Forget(true);
  panel.Recall(kept);
  EXPECT_EQ(panel.cursor, 0);
}

TEST(PanelReread, NeverSelectsTheDotsAndMatchesNamesExactly) {
  Panel panel;
  Fill(panel, {"C:\\Name", "C:\\name"});
  panel.SelectAll(true);
  EXPECT_FALSE(panel.items.Selected(0));
  panel.Select(2, false);
  Panel::Remembered kept = panel.Forget(true);
  Fill(panel, {"C:\\name", "C:\\NAME", "C:\\Name"});
  panel.Recall(kept);
  EXPECT_EQ(SelectedNames(panel), std::vector<std::string>{"C:\\Name"});
  EXPECT_FALSE(panel.Select(0, true));  // ".." cannot be selected
}

TEST(PanelReread, LargeListKeepsEverySelectedNameAcrossAReversedReread) {
  const int count = 100000;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("C:\\Folder\\item" + std::to_string(i));
  Panel panel;
  Fill(panel, names);
  for (int i = 0; i < count; i += 3) panel.Select(i + 1, true);
  panel.cursor = 500 + 1;

  Panel::Remembered kept = panel.Forget(true);
  std::vector<std::string> reversed(names.rbegin(), names.rend());
  Fill(panel, reversed);
  panel.Recall(kept);
  int selected = 0;
  for (int i = 1; i <= count; ++i) {
    int original = count - i;  // position in `names`
    EXPECT_EQ(panel.items.Selected(i), original % 3 == 0) << i;
    selected += panel.items.Selected(i);
  }
  EXPECT_EQ(selected, (count + 2) / 3);
  EXPECT_EQ(panel.items.SelectedCount(), selected);
  EXPECT_EQ(panel.items.Name(panel.cursor), names[500]);
}

TEST(ItemList, CopiesTheModulesTextsAndKeepsThemWithTheList) {
  std::string text = "about", column = "col";
  char* columns[3] = {column.data(), nullptr, column.data()};
  PluginPanelItem item = Named("C:\\x");
  item.Description = text.data();
  item.CustomColumnData = columns;
  item.CustomColumnNumber = 3;
  item.UserData = 42;
  ItemList list;
  for (int i = 0; i < 3000; ++i) list.AddCopy(item);  // more than one block of texts
  text = "changed";
  column = "changed";
  for (int i = 0; i < list.Count(); i += 999) {
    // Fields of the packed record read into values before they are compared.
    const PluginPanelItem& copy = list.Record(i);
    const char* description = copy.Description;
    const char* owner = copy.Owner;
    DWORD userData = copy.UserData;
    EXPECT_STREQ(description, "about");
    EXPECT_EQ(owner, nullptr);
    ASSERT_EQ(list.ColumnCount(i), 3);
    EXPECT_STREQ(list.Column(i, 0), "col");
    EXPECT_EQ(list.Column(i, 1), nullptr);
    EXPECT_EQ(userData, 42u);
  }
  EXPECT_EQ(list.Records(), &list.Record(0));
  ItemList empty;
  EXPECT_NE(empty.Records(), nullptr);
}

}  // namespace
