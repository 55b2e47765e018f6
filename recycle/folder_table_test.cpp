// The recycle folder table: counting, splitting and releasing.
#include "recycle/folder_table.h"

#include <gtest/gtest.h>

#include "host/exports.h"

namespace {

// Blank, comma and semicolon all separate, so "C:\My Bin;D:\RECYCLED" counts 3; leading, doubled
// and trailing separators add nothing.
TEST(RecycledPaths, CountsEntriesBetweenSeparators) {
  const struct {
    const char* list;
    int count;
  } cases[] = {
      {"", 0},
      {";; ,", 0},
      {"C:\\RECYCLED;D:\\RECYCLED;", 2},
      {";;C:\\RECYCLED,,D:\\RECYCLED", 2},
      {"C:\\My Bin;D:\\RECYCLED", 3},
      {"C:\\RECYCLER;C:\\RECYCLER\\S-1", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountRecycledPaths(c.list), c.count) << c.list;
    EXPECT_EQ(Folders.Count, c.count) << c.list;
  }
  // CountRecycledPaths writes the shared table, so the count is reset for later tests.
  Folders.Count = 0;
}

TEST(RecycledPaths, TableHoldsEachEntryAndIsReleased) {
  BuildRecycleFolders(";C:\\My Bin,D:\\RECYCLED");
  ASSERT_EQ(Folders.Count, 3);
  EXPECT_STREQ(Folders.Paths[0], "C:\\My");
  EXPECT_STREQ(Folders.Paths[1], "Bin");
  EXPECT_STREQ(Folders.Paths[2], "D:\\RECYCLED");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Folders.Stamps[i]->dwHighDateTime, 0u);
  // A count of some other list must not change what is released.
  CountRecycledPaths("A;B;C;D;E;F");
  ExitFAR();
  EXPECT_EQ(Folders.Count, 0);
  EXPECT_EQ(Folders.Paths, nullptr);
  ExitFAR();  // nothing left to release

  // A list of separators only counts 0, so no arrays are made and splitting reports false.
  BuildRecycleFolders(" ;,; ");
  EXPECT_EQ(Folders.Count, 0);
  EXPECT_EQ(Folders.Paths, nullptr);
  EXPECT_EQ(Folders.Stamps, nullptr);
  EXPECT_FALSE(SplitRecycledPaths(" ;,; "));
}

}  // namespace
