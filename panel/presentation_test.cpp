/*
 * Tests for FillOpenPluginInfo through GetOpenPluginInfo, and for StartPanelModeFor. The test
 * module returns each message as its number in angle brackets, so "<16>" is message 16. The first
 * test checks every field at the root of the bin, including all ten view modes and all 48 key bar
 * labels. The second sets Nav directly to check the title and CurDir inside a deleted folder,
 * including the fallback for a title that would not fit.
 */
#include "panel/presentation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/state.h"
#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

std::string Text(const char* s) { return s ? s : "(null)"; }

TEST(Presentation, DescribesTheRootOfTheBin) {
  TestMachine machine(emu::MachineDesc("win98"));
  testbin::Module module("");
  OpenPluginInfo info;
  // Every byte is set to 0x55 first, so a field the function leaves unwritten cannot pass as null
  // or zero.
  std::memset(&info, 0x55, sizeof(info));
  GetOpenPluginInfo(module.Panel, &info);

  EXPECT_EQ(Copy(info.StructSize), static_cast<int>(sizeof(OpenPluginInfo)));
  EXPECT_EQ(Copy(info.Flags), 0x24Fu);
  EXPECT_EQ(Copy(info.HostFile), nullptr);
  EXPECT_STREQ(info.CurDir, "");
  // Format and the title both use message 16; at the root the title is just the padded name.
  EXPECT_STREQ(info.Format, "<16>");
  EXPECT_STREQ(info.PanelTitle, " <16> ");
  EXPECT_EQ(Copy(info.InfoLines), nullptr);
  EXPECT_EQ(Copy(info.InfoLinesNumber), 0);
  EXPECT_EQ(Copy(info.DescrFiles), nullptr);
  EXPECT_EQ(Copy(info.DescrFilesNumber), 0);
  // The module's RecyclePanelMode reaches the host as a character digit, not a number.
  EXPECT_EQ(Copy(info.StartPanelMode), '4');

  ASSERT_EQ(Copy(info.PanelModesNumber), 10);
  const PanelMode* modes = info.PanelModesArray;
  // One row per view mode: the expected column types and widths (null when the host's own layout
  // is kept), whether column titles are set, and the full-screen flag.
  struct Mode {
    int index;
    const char* types;
    const char* widths;
    bool titles;
    int fullScreen;
  } expected[] = {
      {0, nullptr, nullptr, false, 0}, {1, nullptr, nullptr, false, 0},
      {2, nullptr, nullptr, false, 0}, {3, nullptr, nullptr, false, 0},
      {4, "NR,S", "0,8", false, 0},    {5, nullptr, nullptr, false, 0},
      {6, "N,C0,C1", "0,0,14", true, 0}, {7, "NR,C0,C1", "0,0,14", true, 1},
      {8, nullptr, nullptr, false, 0}, {9, nullptr, nullptr, false, 0},
  };
  for (const Mode& m : expected) {
    const PanelMode& mode = modes[m.index];
    EXPECT_EQ(Text(mode.ColumnTypes), Text(m.types)) << m.index;
    EXPECT_EQ(Text(mode.ColumnWidths), Text(m.widths)) << m.index;
    EXPECT_EQ(Copy(mode.FullScreen), m.fullScreen) << m.index;
    // No mode sets status columns.
    EXPECT_EQ(Copy(mode.StatusColumnTypes), nullptr) << m.index;
    if (m.titles) {
      ASSERT_NE(Copy(mode.ColumnTitles), nullptr);
      // The titles follow the column order N, C0, C1: name 15, where 14, time 13.
      EXPECT_STREQ(mode.ColumnTitles[0], "<15>");
      EXPECT_STREQ(mode.ColumnTitles[1], "<14>");
      EXPECT_STREQ(mode.ColumnTitles[2], "<13>");
    } else {
      EXPECT_EQ(Copy(mode.ColumnTitles), nullptr) << m.index;
    }
  }

  // Key bar: message labels, blank labels (empty text) and the host's own
  // labels (null) are three different things.
  const KeyBarTitles& bar = *info.KeyBar;
  const char* const* rows[] = {bar.Titles, bar.CtrlTitles, bar.AltTitles, bar.ShiftTitles};
  const char* rowNames[] = {"F", "CtrlF", "AltF", "ShiftF"};
  // All 12 function keys in each of the four rows are checked, so a stray label anywhere fails.
  for (int row = 0; row < 4; ++row)
    for (int key = 0; key < 12; ++key) {
      // null means the host keeps its own label, and "" means the label is blanked.
      std::string expect = "(null)";
      if (row == 0 && key == 4) expect = "<20>";
      if (row == 0 && key == 5) expect = "<19>";
      if (row == 0 && key == 6) expect = "<18>";
      if (row == 3 && key == 7) expect = "<21>";
      if (row == 2 && key >= 2 && key <= 5) expect = "";
      if (row == 3 && key <= 5) expect = "";
      // key + 1 gives the function key number in the failure message.
      EXPECT_EQ(Text(rows[row][key]), expect) << rowNames[row] << key + 1;
    }
}

TEST(Presentation, TitleAndCurDirFollowTheDeletedFolder) {
  TestMachine machine(emu::MachineDesc("win98"));
  testbin::Module module("");
  // Nav is set directly, since presentation only reads it.
  std::strcpy(Nav.RealDir, "C:\\RECYCLED\\dc5");
  std::strcpy(Nav.ShownDir, "C:\\Temp\\Old");
  OpenPluginInfo info;
  GetOpenPluginInfo(module.Panel, &info);
  EXPECT_STREQ(info.PanelTitle, " <16> >C:\\Temp\\Old");
  EXPECT_STREQ(info.CurDir, "C:\\Temp\\Old");

  // A title that would not fit its 2048 bytes is not cut: the name alone.
  std::string deep = "C:\\" + std::string(2040, 'x');
  std::strcpy(Nav.ShownDir, deep.c_str());
  GetOpenPluginInfo(module.Panel, &info);
  EXPECT_STREQ(info.PanelTitle, " <16> ");
  // Nav is process-wide and is returned to the root for later tests.
  EmptyNavigation();
}

TEST(Presentation, StartModeIsAlwaysADigit) {
  struct Case {
    int setting;
    int mode;
  } cases[] = {{0, '0'}, {4, '4'}, {7, '7'}, {9, '9'}, {10, '0'}, {-1, '0'}, {123, '0'}};
  for (const Case& c : cases) EXPECT_EQ(StartPanelModeFor(c.setting), c.mode) << c.setting;
}

}  // namespace
