/*
 * Shows the settings dialog built from a fixed item table and filled from Opt; on OK it copies the
 * fields back into Opt, derives DebugMode, writes each setting under SettingsKey in
 * HKEY_CURRENT_USER and tells the user they were saved. The path list may be longer than the
 * dialog's text field, so FitPathList cuts it to whole entries, and RunConfigDialog keeps the
 * stored list unless the user changed the cut text. Any other result than the OK button returns 0
 * and leaves Opt and the registry untouched.
 */
#include "settings/config_dialog.h"

#include <cstring>

#include "host/far_services.h"
#include "settings/dialog_table.h"
#include "settings/number_text.h"
#include "settings/registry_store.h"
#include "settings/settings.h"

namespace {

// Message numbers given to GetMsg and to the item table.
enum {
  kMsgOk = 0,
  kMsgCancel = 1,
  kMsgConfirmation = 28,
  kMsgAutoDetect = 29,
  kMsgStdEmpty = 30,
  kMsgAutoSaveMode = 31,
  kMsgTitle = 32,
  kMsgAddToDisks = 33,
  kMsgDigitLabel = 34,
  kMsgPathLabel = 36,
  kMsgSaved1 = 47,
  kMsgSaved2 = 48,
};

// kItem* index both kTemplate and items, so they must follow the row order of kTemplate.
enum {
  kItemAddToDisks = 1,
  kItemDigit = 2,
  kItemPath = 6,
  kItemConfirmation = 7,
  kItemAutoDetect = 8,
  kItemStdEmpty = 9,
  kItemAutoSaveMode = 10,
  kItemOk = 12,
  kItemCount = 14,
  kWidth = 76,
  kHeight = 16,
};

const DialogItemSpec kTemplate[kItemCount] = {
    {DI_DOUBLEBOX, 3, 1, 72, 14, 0, 0, 0, 0, kMsgTitle},
    {DI_CHECKBOX, 5, 2, 0, 0, 0, 0, 0, 0, kMsgAddToDisks},
    {DI_FIXEDIT, 7, 3, 7, 3, 1, 0, 0, 0, 0},  // text: the digit
    {DI_TEXT, 9, 3, 0, 0, 0, 0, 0, 0, kMsgDigitLabel},
    {DI_TEXT, 5, 4, 0, 0, 0, 0, DIF_SEPARATOR | DIF_BOXCOLOR, 0, 0},  // text: empty
    {DI_TEXT, 5, 5, 0, 0, 0, 0, 0, 0, kMsgPathLabel},
    {DI_EDIT, 5, 6, 70, 9, 0, 0, 0, 0, 0},  // text: the path list
    {DI_CHECKBOX, 5, 8, 0, 0, 0, 0, 0, 0, kMsgConfirmation},
    {DI_CHECKBOX, 5, 9, 0, 0, 0, 0, 0, 0, kMsgAutoDetect},
    {DI_CHECKBOX, 5, 10, 0, 0, 0, 0, 0, 0, kMsgStdEmpty},
    {DI_CHECKBOX, 5, 11, 0, 0, 0, 0, 0, 0, kMsgAutoSaveMode},
    {DI_TEXT, 5, 12, 0, 0, 0, 0, DIF_SEPARATOR | DIF_BOXCOLOR, 0, 0},  // text: empty
    {DI_BUTTON, 0, 13, 0, 0, 0, 0, DIF_CENTERGROUP, 1, kMsgOk},
    {DI_BUTTON, 0, 13, 0, 0, 0, 0, DIF_CENTERGROUP, 0, kMsgCancel},
};

// Characters that end one entry of the path list.
bool IsSeparator(char c) { return c == ' ' || c == ',' || c == ';'; }

// Nothing is saved while SettingsKey is empty.
void SaveNumber(const char* name, int value) {
  if (SettingsKey[0] == '\0') return;
  char text[kNumberTextSize];
  NumberToText(value, text);
  SaveValue(HKEY_CURRENT_USER, SettingsKey, name, text, 0);
}

}  // namespace

// `shown` needs room + 1 bytes. For "C:\A;D:\BB" (10 characters) with room 5, the ';' at 4 lies
// below room, so cut is 5 and "C:\A;" is shown; with room 4 it lies at room, so cut is 4 and
// "C:\A" is shown. With no separator at or before room, cut stays 0 and the field is empty.
// Reading list[room] is in range because the list is longer than room here.
void FitPathList(const char* list, unsigned room, char* shown, bool& whole) {
  const size_t length = std::strlen(list);
  size_t cut = length;
  whole = length <= room;
  if (!whole) {
    // The last end of an entry that still fits: a separator at or before
    // `room` (the separator itself is left out when it would not fit).
    cut = 0;
    for (size_t i = 0; i <= room; ++i)
      if (IsSeparator(list[i])) cut = i < room ? i + 1 : i;
  }
  std::memcpy(shown, list, cut);
  shown[cut] = '\0';
}

int RunConfigDialog() {
  DialogItemSpec table[kItemCount];
  // The shared template is copied so that the Text fields set below stay local to this call.
  std::memcpy(table, kTemplate, sizeof table);

  char digit[kNumberTextSize] = "";
  if (Opt.DisksMenuDigit != 0) NumberToText(Opt.DisksMenuDigit, digit);
  // The field holds fewer characters than the setting: a list too long for
  // it is shown by whole entries and kept as stored unless the user edits it.
  FarDialogItem items[kItemCount];
  char shownList[sizeof items[0].Data];
  bool wholeList = true;
  // One byte less than the field leaves room for the terminator FitPathList writes.
  FitPathList(Opt.PathToRecycled, sizeof shownList - 1, shownList, wholeList);
  static const char kEmpty[] = "";
  table[kItemDigit].Text = Literal(digit);
  table[4].Text = table[11].Text = Literal(kEmpty);
  table[kItemPath].Text = Literal(shownList);
  ExpandDialogItems(table, kItemCount, items);

  items[kItemAddToDisks].Selected = Opt.AddToDisksMenu;
  items[kItemConfirmation].Selected = Opt.EnableConfirmation;
  items[kItemAutoDetect].Selected = Opt.AutomaticPathDetect;
  items[kItemStdEmpty].Selected = Opt.UseStdEmptyRecycle;
  items[kItemAutoSaveMode].Selected = Opt.AutoSavePanelMode;

  if (ShowDialog(kWidth, kHeight, "RecycledCfg", items, kItemCount) != kItemOk) return 0;

  // The host may hand back texts without a terminator: read no further than
  // the field.
  for (FarDialogItem& item : items) item.Data[sizeof item.Data - 1] = '\0';

  Opt.AddToDisksMenu = items[kItemAddToDisks].Selected;
  Opt.DisksMenuDigit = TextToNumber(items[kItemDigit].Data);
  // A cut list that comes back exactly as shown keeps the whole stored list; any edit replaces it
  // with the field's text alone.
  if (!wholeList && std::strcmp(items[kItemPath].Data, shownList) == 0) {
    // Unchanged: the stored list stays whole.
  } else {
    std::strncpy(Opt.PathToRecycled, items[kItemPath].Data, sizeof Opt.PathToRecycled - 1);
    // strncpy writes no terminator when the text fills the limit, so one is set by hand.
    Opt.PathToRecycled[sizeof Opt.PathToRecycled - 1] = '\0';
  }
  Opt.EnableConfirmation = items[kItemConfirmation].Selected;
  Opt.AutomaticPathDetect = items[kItemAutoDetect].Selected;
  Opt.UseStdEmptyRecycle = items[kItemStdEmpty].Selected;
  Opt.AutoSavePanelMode = items[kItemAutoSaveMode].Selected;
  // Adding to the disks menu clears DebugMode; otherwise kDebugModeDigit turns it on, and any
  // other digit leaves it as it was.
  if (Opt.AddToDisksMenu)
    Opt.DebugMode = 0;
  else if (Opt.DisksMenuDigit == kDebugModeDigit)
    Opt.DebugMode = 1;

  SaveNumber("AddToDisksMenu", Opt.AddToDisksMenu);
  SaveNumber("DisksMenuDigit", Opt.DisksMenuDigit);
  // The path list is saved as text, under the same empty-key check SaveNumber makes.
  if (SettingsKey[0] != '\0')
    SaveValue(HKEY_CURRENT_USER, SettingsKey, "PathToRecycled", Opt.PathToRecycled, 0);
  SaveNumber("EnableConfirmation", Opt.EnableConfirmation);
  SaveNumber("AutomaticPathDetect", Opt.AutomaticPathDetect);
  SaveNumber("UseStdEmptyRecycle", Opt.UseStdEmptyRecycle);
  SaveNumber("AutoSavePanelMode", Opt.AutoSavePanelMode);
  SaveNumber("DebugMode", Opt.DebugMode);

  const char* notice[] = {GetMsg(kMsgTitle), GetMsg(kMsgSaved1), GetMsg(kMsgSaved2), GetMsg(kMsgOk)};
  ShowMessage(FMSG_WARNING, notice, 4, 1);
  return 1;
}
