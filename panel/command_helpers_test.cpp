/*
 * Exercises the shared helpers against test bins and an emulated machine whose host records each
 * call as a line of text. FindListEntry is checked on near-duplicate entries. ListLookup runs side
 * by side with the plain walk over a twin list, and the two must agree at every step and after
 * Commit. FitToColumns is checked on cut, exact, padded and empty texts, and NotifyEmptyBin on
 * three drives and its three guards. The talk helpers are judged by the exact host log they leave,
 * including the last error surviving ShowMoveFailure.
 */
#include "panel/command_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/recycled_panel.h"
#include "panel/strobj.h"
#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

// Builds a zeroed record with only the fields SameItem compares set: attributes, low size word,
// low creation word and name.
WIN32_FIND_DATAA Fd(const std::string& name, DWORD size, DWORD attributes = 0x20, DWORD created = 7) {
  WIN32_FIND_DATAA fd = {};
  fd.dwFileAttributes = attributes;
  fd.nFileSizeLow = size;
  fd.ftCreationTime.dwLowDateTime = created;
  std::snprintf(fd.cFileName, sizeof(fd.cFileName), "%s", name.c_str());
  return fd;
}

// The time becomes the entry's delete time, which the ListLookup test reads back to tell identical
// items apart.
void Add(sRecycled& bin, const WIN32_FIND_DATAA& fd, uint64_t time = 1) {
  bin.List.Insert(new Strobj(fd, testbin::Ft(time), "C:\\RECYCLED\\Dc1.txt"));
}

TEST(FindListEntry, MatchesNameAttributesSizeAndCreationTime) {
  sRecycled bin;
  Add(bin, Fd("C:\\a.txt", 10));
  Add(bin, Fd("C:\\a.txt", 20));
  Add(bin, Fd("C:\\A.TXT", 20));
  Add(bin, Fd("C:\\a.txt", 20, 0x20, 8));
  Add(bin, Fd("C:\\a.txt", 20));  // the same again: the first one is found
  // Entries 1 and 4 agree in every compared field, and the first in list order wins.
  EXPECT_EQ(FindListEntry(bin, Fd("C:\\a.txt", 20)), 1);
  EXPECT_EQ(FindListEntry(bin, Fd("C:\\a.txt", 10)), 0);
  // Names are compared byte for byte, so the upper-case name matches only entry 2.
  EXPECT_EQ(FindListEntry(bin, Fd("C:\\A.TXT", 20)), 2);
  EXPECT_EQ(FindListEntry(bin, Fd("C:\\a.txt", 20, 0x20, 8)), 3);
  // A different attribute alone is enough to give no match.
  EXPECT_EQ(FindListEntry(bin, Fd("C:\\a.txt", 20, 0x10)), -1);
  EXPECT_EQ(FindListEntry(bin, Fd("..", 0, 0x10)), -1);
}

// Looking up and dropping entries one after another gives what the literal
// walk gives on a list that loses each placed entry at once.
TEST(ListLookup, AgreesWithTheWalkWhileEntriesLeave) {
  const std::vector<WIN32_FIND_DATAA> items = {
      Fd("C:\\a", 1), Fd("C:\\b", 2), Fd("C:\\a", 1), Fd("C:\\c", 3), Fd("C:\\a", 1),
      Fd("C:\\b", 9), Fd("C:\\d", 4), Fd("..", 0, 0x10)};
  sRecycled walked, looked;
  // The last item, "..", is never added, so every lookup of it must fail in both lists.
  for (size_t i = 0; i < items.size() - 1; ++i) {
    // Delete time i marks each entry with its position in items.
    Add(walked, items[i], i);
    Add(looked, items[i], i);
  }
  ListLookup lookup(looked.List);
  // Each item in turn is looked up; every other found entry is dropped.
  std::vector<std::string> seenWalk, seenLookup;
  int round = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& fd : items) {
      // Even rounds drop what they find. Because round keeps counting across both passes, the
      // second pass drops the other half.
      const bool drop = round++ % 2 == 0;
      int w = FindListEntry(walked, fd);
      seenWalk.push_back(w < 0 ? "-" : std::to_string(walked.List[w]->DeleteTime->dwLowDateTime));
      // The walked list loses the entry at once, while the lookup only flags it until Commit.
      if (w >= 0 && drop) walked.List.Remove(w);
      int l = lookup.Find(fd);
      seenLookup.push_back(l < 0 ? "-" : std::to_string(looked.List[l]->DeleteTime->dwLowDateTime));
      if (l >= 0 && drop) lookup.Drop(l);
    }
  EXPECT_EQ(seenLookup, seenWalk);
  // Even before Commit, Remaining already equals what the walked list holds after its removals.
  EXPECT_EQ(lookup.Remaining(), walked.List.Count());
  lookup.Commit();
  // After Commit, both lists must hold the same entries in the same order.
  ASSERT_EQ(looked.List.Count(), walked.List.Count());
  for (int i = 0; i < looked.List.Count(); ++i)
    EXPECT_EQ(looked.List[i]->DeleteTime->dwLowDateTime, walked.List[i]->DeleteTime->dwLowDateTime);
}

TEST(FitToColumns, CutsFromTheFrontOrPadsWithBlanks) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {std::string("C:\\") + std::string(37, 'x'), "..." + std::string(32, 'x')},
      {std::string(35, 'y'), std::string(35, 'y')},
      {"C:\\a.txt", "C:\\a.txt" + std::string(27, ' ')},
      {"", std::string(35, ' ')},
  };
  // In the first case, 40 characters are cut to the last 35 (all x), and three of those become
  // dots, which leaves 32 x.
  for (const Case& c : cases) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", c.in.c_str());
    FitToColumns(buf);
    EXPECT_EQ(std::string(buf), c.out);
  }
  char forty[64] = "0123456789012345678901234567890123456789";
  FitToColumns(forty);
  EXPECT_STREQ(forty, "...89012345678901234567890123456789");  // characters 9 to 40
}

std::vector<std::string> g_emptied;
// Records each call as the root and the flags in decimal; 7 is SHERB_NOCONFIRMATION,
// SHERB_NOPROGRESSUI and SHERB_NOSOUND together (1 + 2 + 4).
HRESULT WINAPI RecordEmpty(HWND, LPCSTR root, DWORD flags) {
  g_emptied.push_back(std::string(root) + " " + std::to_string(flags));
  return S_OK;
}

// Mended: the shell is told per drive root, and only for drives whose
// recycle folders hold no stored item, though the panel's list is empty.
TEST(NotifyEmptyBin, OnlyForDrivesWhoseBinsHoldNothing) {
  emu::MachineSpec desc = emu::MachineDesc("win98");
  desc.drives.push_back({'D', DRIVE_FIXED, "drives/D"});
  desc.drives.push_back({'E', DRIVE_FIXED, "drives/E"});
  TestMachine machine(desc);
  // C holds only bookkeeping names, D holds a stored file and E is an empty folder, so only the C
  // and E roots are reported.
  machine.File('C', "RECYCLED/INFO2.bak", "x");
  machine.File('C', "RECYCLED/desktop.ini", "x");
  machine.File('D', "RECYCLED/Dd4.txt", "x");  // listed nowhere, still there
  machine.Folder('E', "RECYCLED");
  testbin::Module module("C:\\RECYCLED;D:\\RECYCLED;E:\\RECYCLED;");
  module.Panel->EmptyRecycleBinProc = RecordEmpty;

  g_emptied.clear();
  NotifyEmptyBin(*module.Panel);
  EXPECT_EQ(g_emptied, (std::vector<std::string>{"C:\\ 7", "E:\\ 7"}));

  g_emptied.clear();
  // With the navigation pointing into a deleted folder, the panel is not at the bin's root.
  std::snprintf(Nav.RealDir, sizeof(Nav.RealDir), "C:\\RECYCLED\\Dc3");
  NotifyEmptyBin(*module.Panel);  // inside a deleted folder: never
  EmptyNavigation();
  // Back at the root, but now one entry is listed.
  Add(*module.Panel, Fd("C:\\a", 1));
  NotifyEmptyBin(*module.Panel);  // something listed: never
  module.Panel->List.Clear();
  module.Panel->EmptyRecycleBinProc = nullptr;
  NotifyEmptyBin(*module.Panel);  // no shell service: nothing
  EXPECT_TRUE(g_emptied.empty());
}

TEST(CommandTalk, ConfirmationProgressAndClosingUpdate) {
  TestMachine machine(emu::MachineDesc("win98"));
  testbin::Module module("C:\\RECYCLED");
  char count[64];
  CountLine(3, count, sizeof count);
  EXPECT_STREQ(count, "3 <4>");
  const char* lines[] = {"question", count};
  // The host answers the three boxes with button 0, button 1 and -1, and only the first counts as
  // confirmed.
  module.Host.MessageAnswers = {0, 1, -1};
  EXPECT_TRUE(Confirm("title", lines, 2));
  EXPECT_FALSE(Confirm("title", lines, 2));
  EXPECT_FALSE(Confirm("title", lines, 2));
  ShowProgress("title", "line");
  {
    // SavedScreen's scope brackets the closing update, so SaveScreen comes before the four
    // controls and RestoreScreen after them.
    SavedScreen screen;
    ClosingUpdate(module.Panel, true);
  }
  // ShowMoveFailure must leave this code as the last error, both for the host and afterwards.
  SetLastError(ERROR_NOT_SAME_DEVICE);
  ShowMoveFailure();
  EXPECT_EQ(module.Host.Take(),
            (std::vector<std::string>{
                "Message\t1\t2\ttitle\tquestion\t3 <4>\t<7>\t<8>",
                "Message\t1\t2\ttitle\tquestion\t3 <4>\t<7>\t<8>",
                "Message\t1\t2\ttitle\tquestion\t3 <4>\t<7>\t<8>",
                "Message\t0\t0\ttitle\tline",
                "SaveScreen",
                "Control\t3\t0",
                "Control\t5\t0",
                "Control\t4\t0",
                "Control\t6\t0",
                "RestoreScreen",
                "Message\t3\t1\t<16>\t<0>",
            }));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
}

}  // namespace
