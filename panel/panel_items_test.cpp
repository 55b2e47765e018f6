#include "panel/panel_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A field of a packed host record as a value, not bound by reference.
template <typename T>
T Value(T value) {
  return value;
}

WIN32_FIND_DATAA Found(const char* name, DWORD size) {
  WIN32_FIND_DATAA data = {};
  std::strcpy(data.cFileName, name);
  data.nFileSizeLow = size;
  return data;
}

// Items follow the list, carry column texts only in modes 6 and 7, and are
// released with their texts; a build over a held array releases it first.
TEST(PanelItemArray, BuildsFromTheEntriesAndReleasesWithTheirColumnTexts) {
  StrobjList list;
  list.Add(Found("C:\\a.txt", 3), FILETIME{0, 1}, "C:\\RECYCLED\\Dc1.txt");
  list.Add(Found("C:\\b.txt", 4), FILETIME{0, 2}, "C:\\RECYCLED\\Dc2.txt");
  PanelItemArray items;
  items.Build(list, 6);
  ASSERT_EQ(items.Count(), 2);
  EXPECT_STREQ(items.Items()[1].FindData.cFileName, "C:\\b.txt");
  EXPECT_EQ(Value(items.Items()[1].PackSize), 4u);
  ASSERT_EQ(Value(items.Items()[1].CustomColumnNumber), 2);
  EXPECT_STREQ(items.Items()[1].CustomColumnData[0], "Dc2.txt");

  items.Build(list, 4);  // the first build's texts are released
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(Value(items.Items()[0].CustomColumnData), nullptr);
  items.Release();
  EXPECT_EQ(items.Items(), nullptr);
  EXPECT_EQ(items.Count(), 0);

  items.Build(list, 7);  // still held when the array goes
}

TEST(PanelItemArray, AnEmptyListHoldsNoArray) {
  StrobjList list;
  PanelItemArray items;
  items.Build(list, 6);
  EXPECT_EQ(items.Items(), nullptr);
  EXPECT_EQ(items.Count(), 0);
}

}  // namespace
