// The two restore commands and what they share: finding the entries behind
// the selection, placing each at its target, and the closing steps.
#include "panel/restore.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "settings/dialog_table.h"
#include "host/far_services.h"
#include "host/recycled_panel.h"
#include "panel/navigation_state.h"
#include "recycle/folder_table.h"
#include "settings/buffer_sizes.h"
#include "settings/settings.h"
#include "panel/command_helpers.h"
#include "panel/restore_moves.h"
#include "panel/strobj.h"
#include "recycle/code_pages.h"
#include "recycle/index_layout.h"
#include "recycle/index_rewrite.h"
#include "recycle/wide_paths.h"
#include "recycle/stored_name.h"

namespace {

enum {
  kMsgRestore = 6,        // confirmation and progress title, dialog button
  kMsgTo = 9,             // end of the dialog's prompt
  kMsgRestoreQuestion = 25,
  kMsgRestoreDialogTitle = 27,
};

// Longest destination folder and target path of RestoreToFolder.
enum { kDestinationMax = 255, kTargetMax = 255 };

// One restore command from its start to its end.
struct RestoreRun {
  explicit RestoreRun(RecycledPanel& p) : panel(p), lookup(p.List) {}

  enum Outcome { kDone, kCancelled };

  // Places the entry at `index` of the list at `target`.
  Outcome Place(int index, const char* target);
  // Places an entry whose exact original path only the UTF-16 part of its
  // record holds: `shownTarget` is the short form the panel shows.
  Outcome PlaceWide(int index, const char* shownTarget, const std::basic_string<WCHAR>& target);
  // Index rewrite, the shell's notice, the saved screen, the panels reread.
  void Close();

  RecycledPanel& panel;
  SavedScreen screen;
  ListLookup lookup;
  bool overwriteAll = false;
  bool skipAll = false;
  // Exact original paths in UTF-16 by stored name, for the entries that
  // need them (restoring to the original places, where the system has the
  // wide file calls).
  std::unordered_map<std::string, std::basic_string<WCHAR>> wideOriginals;
};

// True when both paths name a drive and the drives differ: a folder does
// not move from one to the other in one call (Windows refuses it, with
// access denied or "not the same device").
bool OnOtherDrives(const char* a, const char* b) {
  auto letter = [](const char* p) -> char {
    if (!p[0] || p[1] != ':') return 0;
    return (p[0] >= 'a' && p[0] <= 'z') ? static_cast<char>(p[0] - 'a' + 'A') : p[0];
  };
  return letter(a) && letter(b) && letter(a) != letter(b);
}

RestoreRun::Outcome RestoreRun::Place(int index, const char* target) {
  const Strobj& entry = *panel.List[index];
  const bool folder = (entry.FindData->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  char source[kRealPathSize];
  std::snprintf(source, sizeof source, "%s", entry.RealPath);

  if (!TargetExists(target)) {
    lookup.Drop(index);
    if (MoveFileA(source, target)) return kDone;
    if (folder && OnOtherDrives(source, target)) {
      // A folder does not move to another drive in one call: it is made
      // there and its items are moved over one by one.
      CreateDirectoryA(target, nullptr);
      return MoveTree(target, source, overwriteAll, skipAll) ? kDone : kCancelled;
    }
    // The item stays in the bin, and is listed again after the command.
    ShowMoveFailure();
    return kDone;
  }

  if (skipAll) return kDone;
  if (!overwriteAll) {
    switch (AskOverwrite(target)) {
      case kOverwrite: break;
      case kOverwriteAll: overwriteAll = true; break;
      case kSkip: return kDone;
      case kSkipAll: skipAll = true; return kDone;
      case kCancelCommand: return kCancelled;
    }
  }
  lookup.Drop(index);
  if (folder) return MoveTree(target, source, overwriteAll, skipAll) ? kDone : kCancelled;
  if (!ReplaceExisting(source, target)) ShowMoveFailure();
  return kDone;
}

// Creates the folders above the last component, as CreatePathFolders does,
// with the wide calls.
void CreatePathFoldersW(const std::basic_string<WCHAR>& path) {
  const size_t last = path.rfind(static_cast<WCHAR>('\\'));
  if (last == std::basic_string<WCHAR>::npos) return;
  bool first = true;
  for (size_t i = 0; i <= last; ++i) {
    if (path[i] != static_cast<WCHAR>('\\')) continue;
    if (first) {  // the drive
      first = false;
      continue;
    }
    CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
  }
}

RestoreRun::Outcome RestoreRun::PlaceWide(int index, const char* shownTarget,
                                          const std::basic_string<WCHAR>& target) {
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
    // Taken: its short form names the same file or folder, through which the
    // clash is settled as for any other entry.
    if (TargetExists(shownTarget)) return Place(index, shownTarget);
    SetLastError(ERROR_ALREADY_EXISTS);
    ShowMoveFailure();
    return kDone;
  }
  if (GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {  // no wide calls after all
    if (!CreatePathFolders(shownTarget)) return kDone;
    return Place(index, shownTarget);
  }
  const Strobj& entry = *panel.List[index];
  WCHAR source[kRealPathSize];
  if (MultiByteToWideChar(FileApisAnsi() ? CP_ACP : CP_OEMCP, 0, entry.RealPath, -1, source,
                          kRealPathSize) <= 0) {
    ShowMoveFailure();
    return kDone;
  }
  CreatePathFoldersW(target);
  lookup.Drop(index);
  if (!MoveFileW(source, target.c_str())) ShowMoveFailure();
  return kDone;
}

bool WideCallsAvailable() {
  OSVERSIONINFOA version;
  std::memset(&version, 0, sizeof version);
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

void RestoreRun::Close() {
  lookup.Commit();
  for (int i = 0; i < Folders.Count; ++i) RewriteIndex(panel, Folders.Paths[i]);
  NotifyEmptyBin(panel);
  screen.Restore();
  ClosingUpdate(&panel, true);
}

void ShowRestoreProgress(const char* target) {
  char line[kPathTextSize];
  std::snprintf(line, sizeof line, "%s", target);
  FitToColumns(line);
  ShowProgress(GetMsg(kMsgRestore), line);
}

// A path refused for its length: the user is told, nothing is cut.
void RefuseTooLong() {
  SetLastError(ERROR_FILENAME_EXCED_RANGE);
  ShowMoveFailure();
}

// The last component of an original path.
const char* FinalComponent(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  const char* colon = std::strchr(path, ':');
  const char* start = slash ? slash + 1 : (colon ? colon + 1 : path);
  return start;
}

}  // namespace

void RestoreToOriginal(RecycledPanel& panel) {
  RestoreRun run(panel);
  PanelInfo info;
  std::memset(&info, 0, sizeof info);
  PanelControl(&panel, FCTL_GETPANELINFO, &info);

  if (Nav.RealDir[0] == '\0' && panel.RecordSize >= kLongRecordSize && WideCallsAvailable()) {
    std::vector<WideOnlyPath> found;
    for (int i = 0; i < Folders.Count; ++i) CollectWideOnlyPaths(panel, Folders.Paths[i], found);
    for (WideOnlyPath& w : found)
      run.wideOriginals.emplace(std::move(w.StoredName), std::move(w.Original));
  }

  bool asked = false;
  for (int i = 0; i < info.SelectedItemsNumber; ++i) {
    const WIN32_FIND_DATAA item = FindDataOf(info.SelectedItems[i]);
    const int index = run.lookup.Find(item);
    if (index < 0) continue;
    if (Opt.EnableConfirmation && !asked) {
      asked = true;
      char count[64];
      CountLine(info.SelectedItemsNumber, count, sizeof count);
      const char* lines[] = {GetMsg(kMsgRestoreQuestion), count};
      if (!Confirm(GetMsg(kMsgRestore), lines, 2)) return;
    }
    char target[sizeof item.cFileName + 1];
    std::memcpy(target, item.cFileName, sizeof item.cFileName);
    target[sizeof item.cFileName] = '\0';
    ShowRestoreProgress(target);
    if (!run.wideOriginals.empty()) {
      auto wide = run.wideOriginals.find(panel.List[index]->RealPath);
      if (wide != run.wideOriginals.end()) {
        if (run.PlaceWide(index, target, wide->second) == RestoreRun::kCancelled) return;
        continue;
      }
    }
    if (!CreatePathFolders(target)) {
      RefuseTooLong();
      continue;
    }
    if (run.Place(index, target) == RestoreRun::kCancelled) return;
  }
  run.Close();
}

void RestoreToFolder(RecycledPanel& panel) {
  RestoreRun run(panel);
  PanelInfo info, other;
  std::memset(&info, 0, sizeof info);
  std::memset(&other, 0, sizeof other);
  PanelControl(&panel, FCTL_GETPANELINFO, &info);
  PanelControl(&panel, FCTL_GETANOTHERPANELINFO, &other);

  // The dialog's edit field can hold up to 511 characters; the destination
  // may have 255.
  char destination[sizeof(FarDialogItem::Data)];
  std::memcpy(destination, other.CurDir, sizeof other.CurDir);
  destination[sizeof other.CurDir] = '\0';

  char count[64];
  CountLine(info.SelectedItemsNumber, count, sizeof count);
  char prompt[256];
  std::snprintf(prompt, sizeof prompt, "%s %s%s", GetMsg(kMsgRestoreQuestion), count,
                GetMsg(kMsgTo));
  bool tooLong = false;
  if (!AskDestination(prompt, GetMsg(kMsgRestore), destination, sizeof destination, &tooLong))
    return;
  if (tooLong || std::strlen(destination) > kDestinationMax ||
      !AddBackslash(destination, kDestinationMax + 2)) {
    RefuseTooLong();
    return;
  }
  CreatePathFolders(destination);

  for (int i = 0; i < info.SelectedItemsNumber; ++i) {
    const WIN32_FIND_DATAA item = FindDataOf(info.SelectedItems[i]);
    const int index = run.lookup.Find(item);
    if (index < 0) continue;
    char shown[sizeof item.cFileName + 1];
    std::memcpy(shown, item.cFileName, sizeof item.cFileName);
    shown[sizeof item.cFileName] = '\0';
    char target[kPathTextSize];
    const int n = std::snprintf(target, sizeof target, "%s%s", destination, FinalComponent(shown));
    ShowRestoreProgress(n >= 0 && n <= kTargetMax ? target : shown);
    if (n < 0 || n > kTargetMax) {
      RefuseTooLong();
      continue;
    }
    if (run.Place(index, target) == RestoreRun::kCancelled) return;
  }
  run.Close();
}

int GetFilesFromBin(RecycledPanel& panel, int move, int opMode) {
  if (opMode != 0) return 1;
  if (move)
    RestoreToFolder(panel);
  else
    RestoreToOriginal(panel);
  return 1;
}

bool AskDestination(const char* prompt, const char* label, char* destination, size_t size,
                    bool* tooLong) {
  const DialogItemSpec table[] = {
      {DI_DOUBLEBOX, 3, 1, 60, 6, 0, 0, 0, 0, kMsgRestoreDialogTitle},
      {DI_TEXT, 5, 2, 0, 0, 0, 0, 0, 0, Literal(prompt)},
      {DI_EDIT, 5, 3, 58, 9, 1, 0, 0, 0, Literal(destination)},
      {DI_TEXT, 0, 4, 0, 0, 0, 0, DIF_SEPARATOR | DIF_CENTERGROUP, 0, Literal("")},
      {DI_BUTTON, 0, 5, 0, 0, 0, 1, DIF_CENTERGROUP, 1, Literal(label)},
      {DI_BUTTON, 0, 5, 0, 0, 0, 0, DIF_CENTERGROUP, 0, kMsgCancel},
  };
  FarDialogItem items[6];
  ExpandDialogItems(table, 6, items);
  if (tooLong) *tooLong = false;
  if (ShowDialog(64, 8, "Dialog Confirmations", items, 6) != 4) return false;
  const size_t n = strnlen(items[2].Data, sizeof items[2].Data);
  if (n >= size) {
    if (tooLong) *tooLong = true;
    return true;
  }
  std::memcpy(destination, items[2].Data, n);
  destination[n] = '\0';
  return true;
}
