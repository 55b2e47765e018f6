// F3, F4, F7, F8 and Shift+F8: each finds what it works on, asks what the
// settings want asked, does the work and has the host reread the panels.
#include "panel/bin_commands.h"

#include <cstdio>
#include <cstring>

#include "host/far_services.h"
#include "host/recycled_panel.h"
#include "panel/command_helpers.h"
#include "panel/navigation_state.h"
#include "panel/put_files.h"
#include "recycle/emptying.h"
#include "recycle/folder_table.h"
#include "recycle/index_rewrite.h"
#include "settings/buffer_sizes.h"
#include "settings/settings.h"

namespace {

// Message numbers passed to GetMsg; the tests see them as <38> to <45> in the host's message
// calls.
enum {
  kMsgTidyTitle = 38,
  kMsgTidyLine1 = 39,
  kMsgTidyLine2 = 40,
  kMsgCannotUndo = 41,
  kMsgEmptyTitle = 44,
  kMsgEmptyQuestion = 45,
};

// F3 and F4 hand a stored folder back to the host, and F8 removes it with MoveToBin instead of
// DeleteFileA.
bool IsFolder(const Strobj& entry) {
  return (entry.FindData->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The entry behind the first selected item, or null; `reported` tells
// whether the host reported any item at all.
Strobj* FirstSelectedEntry(RecycledPanel& panel, bool& reported) {
  // Zeroed first, so a field the host leaves unset reads as zero or null. An item counts as
  // reported only when the call succeeds, the count is above zero and the array is there.
  PanelInfo info;
  std::memset(&info, 0, sizeof(info));
  reported = PanelControl(&panel, FCTL_GETPANELINFO, &info) && info.SelectedItemsNumber > 0 &&
             info.SelectedItems;
  if (!reported) return nullptr;
  // The item is matched back to the list by its find data. A -1, for an item no longer listed,
  // gives null while reported stays true, so the caller keeps the key and does nothing.
  const int i = FindListEntry(panel, FindDataOf(info.SelectedItems[0]));
  return i < 0 ? nullptr : panel.List[i];
}

// Message 16, "> ", the entry's original path.
void EntryTitle(const Strobj& entry, char* out, size_t size) {
  // The %.*s caps the path at kShownNameSize characters, and snprintf cuts the whole text at size.
  std::snprintf(out, size, "%s> %.*s", GetMsg(kMsgPanelName), kShownNameSize,
                entry.FindData->cFileName);
}

}  // namespace

int ViewDeletedFile(RecycledPanel& panel) {
  bool reported = false;
  Strobj* entry = FirstSelectedEntry(panel, reported);
  if (!reported) return 0;
  if (!entry) return 1;
  if (IsFolder(*entry)) return 0;
  char title[kPathTextSize];
  EntryTitle(*entry, title, sizeof(title));
  // Opened on the stored copy inside the bin, with the original path as its title.
  if (Info.Viewer) Info.Viewer(entry->RealPath, title, 0, 0, -1, -1, 0);
  return 1;
}

int EditDeletedFile(RecycledPanel& panel) {
  // Saved before the panel is asked, so the screen is given back on every way out; the tests
  // record RestoreScreen even when nothing was reported.
  SavedScreen screen;
  bool reported = false;
  Strobj* entry = FirstSelectedEntry(panel, reported);
  if (!reported) return 0;
  if (!entry) return 1;
  if (IsFolder(*entry)) return 0;
  char title[kPathTextSize];
  EntryTitle(*entry, title, sizeof(title));
  // A missing editor service counts as a failed opening, so the panel is not reread.
  const int result =
      Info.Editor ? Info.Editor(entry->RealPath, title, 0, 0, -1, -1, 0, 0, 0) : EEC_OPEN_ERROR;
  screen.Restore();
  // A saved change shows its new size.
  if (result == EEC_MODIFIED) ClosingUpdate(&panel, false);
  return 1;
}

int TidyCommand(RecycledPanel& panel) {
  const char* lines[] = {GetMsg(kMsgTidyLine1), GetMsg(kMsgTidyLine2), GetMsg(kMsgCannotUndo)};
  // Asked whatever EnableConfirmation says. Declining still returns 1, so the host does nothing
  // more with the key.
  if (!Confirm(GetMsg(kMsgTidyTitle), lines, 3)) return 1;
  TidyBin(panel);
  // Passing true updates both panels, as the last four host calls in the Tidy test show.
  ClosingUpdate(&panel, true);
  return 1;
}

int DeleteForGood(RecycledPanel& panel) {
  SavedScreen screen;
  PanelInfo info;
  std::memset(&info, 0, sizeof(info));
  // With no answer or no item array the count becomes zero, and the loop below does nothing.
  if (!PanelControl(&panel, FCTL_GETPANELINFO, &info) || !info.SelectedItems)
    info.SelectedItemsNumber = 0;
  const int selected = info.SelectedItemsNumber;
  // The whole bin chosen: the shell empties it. An empty list with nothing
  // chosen is no choice of the whole bin.
  if (selected > 0 && panel.List.Count() == selected && Nav.RealDir[0] == '\0' &&
      Opt.UseStdEmptyRecycle) {
    EmptyByShell();
  } else {
    bool asked = false;
    ListLookup lookup(panel.List);
    for (int i = 0; i < selected; ++i) {
      const PluginPanelItem& item = info.SelectedItems[i];
      const int at = lookup.Find(FindDataOf(item));
      if (at < 0) continue;
      // One question covers the whole selection. It is asked at the first chosen item found in the
      // list, before anything is removed, so declining removes nothing; the count line uses the
      // host's count, listed or not.
      if (Opt.EnableConfirmation && !asked) {
        asked = true;
        char countLine[64];
        CountLine(selected, countLine, sizeof(countLine));
        const char* lines[] = {GetMsg(kMsgDeleteQuestion), countLine};
        if (!Confirm(GetMsg(kMsgDelete), lines, 2)) return 1;
      }
      char line[kPathTextSize + kShownNameSize + 2];
      std::snprintf(line, sizeof(line), "%s>%.*s", GetMsg(kMsgPanelName), kShownNameSize,
                    item.FindData.cFileName);
      FitToColumns(line);
      ShowProgress(GetMsg(kMsgDelete), line);
      const Strobj& entry = *panel.List[at];
      if (IsFolder(entry))
        MoveToBin(entry.RealPath);
      else
        DeleteFileA(entry.RealPath);
      // The list changes only through the lookup, and Commit runs once, after every chosen item is
      // handled.
      lookup.Drop(at);
    }
    lookup.Commit();
    // Each recycle folder's index is rewritten from what the list now holds.
    for (int f = 0; f < Folders.Count; ++f) RewriteIndex(panel, Folders.Paths[f]);
    NotifyEmptyBin(panel);
  }
  screen.Restore();
  ClosingUpdate(&panel, false);
  return 1;
}

int EmptyBinCommand(RecycledPanel& panel) {
  SavedScreen screen;
  if (Opt.UseStdEmptyRecycle) {
    EmptyByShell();
  } else {
    const char* lines[] = {GetMsg(kMsgEmptyQuestion), GetMsg(kMsgCannotUndo)};
    if (!Confirm(GetMsg(kMsgEmptyTitle), lines, 2)) return 1;
    panel.List.Clear();
    EmptyByHand(panel, panel.EmptyRecycleBinProc);
  }
  screen.Restore();
  ClosingUpdate(&panel, false);
  return 1;
}
