/*
 * Checks CopyWholeEntries at sizes around entry boundaries. It checks that the result is true
 * exactly when the whole list was kept, and that no byte at or past size is written.
 */
#include "recycle/path_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct CutCase {
  const char* list;
  size_t size;
  const char* kept;
};

TEST(PathList, KeepsOnlyWholeEntriesThatFit) {
  // The first list is 24 characters. Size 23 gives cut 22, which is inside "RECYCLED", so the walk
  // goes back to cut 12, just after the first ';'.
  const CutCase cases[] = {
      {"C:\\RECYCLED;D:\\RECYCLED;", 100, "C:\\RECYCLED;D:\\RECYCLED;"},
      {"C:\\RECYCLED;D:\\RECYCLED;", 25, "C:\\RECYCLED;D:\\RECYCLED;"},  // exact fit
      {"C:\\RECYCLED;D:\\RECYCLED;", 24, "C:\\RECYCLED;D:\\RECYCLED"},
      {"C:\\RECYCLED;D:\\RECYCLED;", 23, "C:\\RECYCLED;"},
      {"C:\\RECYCLED;D:\\RECYCLED;", 13, "C:\\RECYCLED;"},
      {"C:\\RECYCLED;D:\\RECYCLED;", 12, "C:\\RECYCLED"},  // before its ";"
      {"C:\\RECYCLED;D:\\RECYCLED;", 11, ""},
      {"C:\\RECYCLER;C:\\RECYCLER\\S-1;C:\\RECYCLER\\S-2", 30, "C:\\RECYCLER;C:\\RECYCLER\\S-1;"},
      {"C:\\RECYCLER;C:\\RECYCLER\\S-1;C:\\RECYCLER\\S-2", 28, "C:\\RECYCLER;C:\\RECYCLER\\S-1"},
      {";C:\\A;C:\\B", 9, ";C:\\A;"},
      {"C:\\My Bin,D:\\X", 10, "C:\\My Bin"},
      {"C:\\RECYCLED", 1, ""},
  };
  for (const auto& c : cases) {
    char out[128];
    // The '#' filler shows any write at or past the given size.
    std::memset(out, '#', sizeof(out));
    bool whole = CopyWholeEntries(out, c.size, c.list);
    EXPECT_STREQ(out, c.kept) << c.list << " in " << c.size;
    EXPECT_EQ(whole, std::string(c.kept) == c.list) << c.list << " in " << c.size;
    for (size_t i = c.size; i < sizeof(out); ++i) ASSERT_EQ(out[i], '#') << c.list;
  }
}

}  // namespace
