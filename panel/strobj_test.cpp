#include "panel/strobj.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

Strobj* Entry(int id, DWORD high, DWORD low) {
  WIN32_FIND_DATAA fd;
  std::memset(&fd, 0, sizeof(fd));
  std::snprintf(fd.cFileName, sizeof(fd.cFileName), "%d", id);
  return new Strobj(fd, FILETIME{low, high}, "C:\\RECYCLED\\dc1");
}

std::vector<std::string> Ids(const StrobjList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]->FindData->cFileName);
  return out;
}

// Batches appended and ordered give exactly the order of inserting one by
// one: ascending time (high word first), equal times in the order added.
TEST(StrobjList, OrderingBatchesEqualsInsertingOneByOne) {
  std::mt19937 random(7);
  StrobjList inserted, batched;
  int id = 0;
  for (int batch = 0; batch < 5; ++batch) {
    int first = batched.Count();
    for (int k = 0; k < 200; ++k, ++id) {
      DWORD high = random() % 3, low = random() % 6 + (random() % 2 ? 0x80000000u : 0);
      inserted.Insert(Entry(id, high, low));
      batched.Append(Entry(id, high, low));
    }
    batched.OrderFrom(first);
    ASSERT_EQ(Ids(batched), Ids(inserted)) << "after batch " << batch;
  }
  inserted.Remove(0);
  inserted.Remove(inserted.Count());  // out of range: nothing
  EXPECT_EQ(inserted.Count(), 999);
  inserted.Clear();
  EXPECT_EQ(inserted.Count(), 0);
}

// A list made anew over a recycled one holds exactly the new entries, their
// real paths whole whether longer or shorter than those they replace.
TEST(StrobjList, RecycledEntriesAreRefilledOrDeleted) {
  StrobjList list;
  for (int id = 0; id < 3; ++id) list.Append(Entry(id, 0, static_cast<DWORD>(id)));
  WIN32_FIND_DATAA fd;
  std::memset(&fd, 0, sizeof(fd));
  for (int round = 0; round < 3; ++round) {
    list.Recycle();
    EXPECT_EQ(list.Count(), 0);
    // Fewer, then more entries than were recycled, then none.
    const int count = round == 0 ? 2 : round == 1 ? 5 : 0;
    const std::string path = round == 0 ? "C:\\R\\d" : "C:\\RECYCLED\\" + std::string(266, 'x');
    for (int k = 0; k < count; ++k) {
      std::snprintf(fd.cFileName, sizeof(fd.cFileName), "n%d", k);
      list.Add(fd, FILETIME{static_cast<DWORD>(9 - k), 0}, path.c_str());
    }
    list.DropRecycled();
    list.Order();
    std::vector<std::string> expected;
    for (int k = count - 1; k >= 0; --k) expected.push_back("n" + std::to_string(k));
    EXPECT_EQ(Ids(list), expected) << "round " << round;
    for (int k = 0; k < list.Count(); ++k) EXPECT_EQ(list[k]->RealPath, path);
  }
  list.Append(Entry(7, 0, 1));
  list.Recycle();
  list.Clear();  // deletes the recycled entries too
  EXPECT_EQ(list.Count(), 0);
}

TEST(Strobj, CopiesWhatItIsGiven) {
  WIN32_FIND_DATAA fd;
  std::memset(&fd, 0x5A, sizeof(fd));
  std::strcpy(fd.cFileName, "C:\\a.txt");
  std::string longPath(400, 'r');
  Strobj entry(fd, FILETIME{1, 2}, longPath.c_str());
  EXPECT_STREQ(entry.FindData->cFileName, "C:\\a.txt");
  EXPECT_EQ(entry.FindData->nFileSizeLow, 0x5A5A5A5Au);
  EXPECT_EQ(entry.DeleteTime->dwHighDateTime, 2u);
  EXPECT_EQ(std::strlen(entry.RealPath), 279u);  // never past its 280 bytes
}

}  // namespace
