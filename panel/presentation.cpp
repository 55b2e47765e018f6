// The panel's presentation for the host.
#include "panel/presentation.h"

#include <cstdio>
#include <cstring>

#include "host/far_services.h"
#include "panel/navigation_state.h"
#include "settings/settings.h"

namespace {

// Message numbers passed to GetMsg for the column titles, the plugin name and the key bar labels.
enum {
  kMsgColumnTime = 13,
  kMsgColumnWhere = 14,
  kMsgColumnName = 15,
  kMsgPluginName = 16,
  kMsgKeyTidy = 18,
  kMsgKeyRestoreTo = 19,
  kMsgKeyRestore = 20,
  kMsgKeyEmpty = 21,
};

// The static_assert pins the combined value that presentation_test checks.
constexpr DWORD kPanelFlags = OPIF_USEFILTER | OPIF_USESORTGROUPS |
                              OPIF_USEHIGHLIGHTING | OPIF_ADDDOTS |
                              OPIF_SHOWNAMESONLY | OPIF_FINDFOLDERS;
static_assert(kPanelFlags == 0x24F);

// These buffers are static because the host reads them after FillOpenPluginInfo returns; each call
// rewrites them.
char PanelTitle[kPathTextSize];
PanelMode PanelModes[10];
char* ColumnTitles[3];
KeyBarTitles KeyBar;
// These are non-const char arrays because the host's structures take char*. The 14 in
// WidthsColumns matches the 14 characters of the DD.MM.YY hh:mm time in custom column C1.
char EmptyLabel[] = "";
char ModeNameSize[] = "NR,S";
char WidthsNameSize[] = "0,8";
char ModeSixTypes[] = "N,C0,C1";
char ModeSevenTypes[] = "NR,C0,C1";
char WidthsColumns[] = "0,0,14";

// GetMsg returns const text, but the host's structures hold char*.
char* Msg(int id) { return const_cast<char*>(GetMsg(id)); }

// " name ", then ">" and ShownDir inside a deleted folder. A title that
// would not fit is not cut: the padded name alone is shown instead.
void MakeTitle() {
  const char* name = GetMsg(kMsgPluginName);
  int n = -1;
  // Inside a deleted folder, ShownDir follows " name >".
  if (Nav.RealDir[0] != '\0')
    n = std::snprintf(PanelTitle, sizeof(PanelTitle), " %s >%s", name, Nav.ShownDir);
  // snprintf returns the length it would have written, so n >= 2048 means the text was cut. For
  // example, " <16> >" (7 characters) plus a 2043-character ShownDir needs 2050 bytes, so the
  // title falls back to " <16> ".
  if (n < 0 || static_cast<size_t>(n) >= sizeof(PanelTitle))
    n = std::snprintf(PanelTitle, sizeof(PanelTitle), " %s ", name);
  // If even the bare name does not fit, the title is empty rather than cut.
  if (n < 0 || static_cast<size_t>(n) >= sizeof(PanelTitle)) PanelTitle[0] = '\0';
}

}  // namespace

int StartPanelModeFor(int recyclePanelMode) {
  // Any value outside 0 to 9 becomes 0; for example 10 gives '0' and 4 gives '4'.
  if (recyclePanelMode < 0 || recyclePanelMode > 9) recyclePanelMode = 0;
  return '0' + recyclePanelMode;
}

void FillOpenPluginInfo(OpenPluginInfo* info) {
  info->StructSize = sizeof(OpenPluginInfo);
  info->Flags = kPanelFlags;
  info->HostFile = nullptr;
  // This points into Nav, so CurDir is empty at the root.
  info->CurDir = Nav.ShownDir;
  info->Format = GetMsg(kMsgPluginName);
  MakeTitle();
  info->PanelTitle = PanelTitle;
  info->InfoLines = nullptr;
  info->InfoLinesNumber = 0;
  info->DescrFiles = nullptr;
  info->DescrFilesNumber = 0;

  ColumnTitles[0] = Msg(kMsgColumnName);
  ColumnTitles[1] = Msg(kMsgColumnWhere);
  ColumnTitles[2] = Msg(kMsgColumnTime);

  // Only modes 4, 6 and 7 are set; the other seven stay zeroed as static storage and keep the
  // host's layouts.
  PanelModes[4].ColumnTypes = ModeNameSize;
  PanelModes[4].ColumnWidths = WidthsNameSize;
  PanelModes[4].FullScreen = 0;
  PanelModes[6].ColumnTypes = ModeSixTypes;
  PanelModes[6].ColumnWidths = WidthsColumns;
  PanelModes[6].ColumnTitles = ColumnTitles;
  PanelModes[6].FullScreen = 0;
  PanelModes[7].ColumnTypes = ModeSevenTypes;
  PanelModes[7].ColumnWidths = WidthsColumns;
  PanelModes[7].ColumnTitles = ColumnTitles;
  PanelModes[7].FullScreen = 1;
  info->PanelModesArray = PanelModes;
  info->PanelModesNumber = 10;
  info->StartPanelMode = StartPanelModeFor(Opt.RecyclePanelMode);

  // Empty texts blank a label; null leaves the host's own.
  std::memset(&KeyBar, 0, sizeof(KeyBar));
  KeyBar.Titles[4] = Msg(kMsgKeyRestore);
  KeyBar.Titles[5] = Msg(kMsgKeyRestoreTo);
  KeyBar.Titles[6] = Msg(kMsgKeyTidy);
  KeyBar.ShiftTitles[7] = Msg(kMsgKeyEmpty);
  for (int k = 2; k <= 5; ++k) KeyBar.AltTitles[k] = EmptyLabel;
  for (int k = 0; k <= 5; ++k) KeyBar.ShiftTitles[k] = EmptyLabel;
  info->KeyBar = &KeyBar;
}
