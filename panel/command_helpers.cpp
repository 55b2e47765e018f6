// Helpers shared by the panel's commands.
#include "panel/command_helpers.h"

#include <cstdio>
#include <cstring>

#include "host/far_services.h"
#include "host/recycled_panel.h"
#include "panel/navigation_state.h"
#include "recycle/folder_table.h"
#include "settings/buffer_sizes.h"
#include "panel/strobj.h"

namespace {

// Two records name the same item when the attributes, both size words, both creation-time words
// and the name bytes agree; other times are not compared.
bool SameItem(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
  return a.dwFileAttributes == b.dwFileAttributes && a.nFileSizeLow == b.nFileSizeLow &&
         a.nFileSizeHigh == b.nFileSizeHigh &&
         a.ftCreationTime.dwLowDateTime == b.ftCreationTime.dwLowDateTime &&
         a.ftCreationTime.dwHighDateTime == b.ftCreationTime.dwHighDateTime &&
         std::strncmp(a.cFileName, b.cFileName, sizeof(a.cFileName)) == 0;
}

// The length is bounded by the array, so a name that fills all of cFileName without a terminator
// gives a view of the whole array and does not read past it.
std::string_view NameOf(const WIN32_FIND_DATAA& fd) {
  return std::string_view(fd.cFileName, strnlen(fd.cFileName, sizeof(fd.cFileName)));
}

}  // namespace

// The platform record is zeroed first and only sizeof(item.FindData) bytes are copied over it, so
// any bytes of WIN32_FIND_DATAA beyond the host's record stay zero.
WIN32_FIND_DATAA FindDataOf(const PluginPanelItem& item) {
  WIN32_FIND_DATAA fd;
  std::memset(&fd, 0, sizeof fd);
  std::memcpy(&fd, &item.FindData, sizeof item.FindData);
  return fd;
}

// This is a linear walk, so among duplicates that agree in every compared field the lowest index
// wins.
int FindListEntry(const sRecycled& panel, const WIN32_FIND_DATAA& findData) {
  for (int i = 0; i < panel.List.Count(); ++i)
    if (SameItem(*panel.List[i]->FindData, findData)) return i;
  return -1;
}

// Each entry's index goes into the bucket keyed by its name, so indexes within a bucket ascend.
// The keys are views into the entries' own cFileName, so they stay valid only while those entries
// live.
ListLookup::ListLookup(StrobjList& list) : List(list) {
  const int n = list.Count();
  Dropped.assign(static_cast<size_t>(n), 0);
  Remaining_ = n;
  Buckets.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) Buckets[NameOf(*list[i]->FindData)].entries.push_back(i);
}

// Drops not yet committed leave the list when the lookup goes out of scope.
ListLookup::~ListLookup() { Commit(); }

int ListLookup::Find(const WIN32_FIND_DATAA& findData) {
  auto it = Buckets.find(NameOf(findData));
  if (it == Buckets.end()) return -1;
  Bucket& b = it->second;
  while (b.first < b.entries.size() && Dropped[static_cast<size_t>(b.entries[b.first])]) ++b.first;
  // Dropped entries further on are skipped one by one. The first survivor that passes SameItem is
  // the lowest such index, which is what the walk gives on the list without dropped entries.
  for (size_t k = b.first; k < b.entries.size(); ++k) {
    const int i = b.entries[k];
    if (!Dropped[static_cast<size_t>(i)] && SameItem(*List[i]->FindData, findData)) return i;
  }
  return -1;
}

// Negative, out-of-range or repeated indexes are ignored, so Remaining falls only once per entry.
void ListLookup::Drop(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Dropped.size() || Dropped[static_cast<size_t>(index)])
    return;
  Dropped[static_cast<size_t>(index)] = 1;
  --Remaining_;
  Pending = true;
}

void ListLookup::Commit() {
  if (!Pending) return;
  Pending = false;
  // The buckets point into the entries that are about to go.
  Buckets.clear();
  List.RemoveMarked(Dropped);
  // Flags and buckets are rebuilt against the shrunken list, so after Commit the indexes are
  // positions in the current list.
  Dropped.assign(static_cast<size_t>(List.Count()), 0);
  for (int i = 0; i < List.Count(); ++i) Buckets[NameOf(*List[i]->FindData)].entries.push_back(i);
}

void FitToColumns(char* text) {
  const size_t n = std::strlen(text);
  // A longer text moves its last kColumns characters and the terminator to the front, then
  // overwrites the first three with dots. A 40-character text keeps characters 6 to 40 and shows
  // "..." followed by characters 9 to 40.
  if (n > kColumns) {
    std::memmove(text, text + (n - kColumns), kColumns + 1);
    std::memcpy(text, "...", 3);
  } else if (n < kColumns) {
    // A shorter text is blank-filled to kColumns and terminated there, so an empty text becomes 35
    // blanks.
    std::memset(text + n, ' ', kColumns - n);
    text[kColumns] = '\0';
  }
}

namespace {

// Only a to z are folded, so other bytes must match exactly, and both strings must end at the same
// place.
bool SameNameNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
    if (!x) return true;
  }
}

// Names a recycle folder keeps beside its stored items.
bool IsBookkeeping(const char* name) {
  static const char* const kNames[] = {".", "..", "desktop.ini", "INFO", "INFO2", "INFO.bak",
                                       "INFO2.bak"};
  for (const char* k : kNames)
    if (SameNameNoCase(name, k)) return true;
  return false;
}

// True when the folder holds anything but its bookkeeping files, or cannot
// be looked into (then it is not known to be empty).
bool HoldsStoredItems(const char* folder) {
  char pattern[kPathTextSize + 8];
  const int n = std::snprintf(pattern, sizeof(pattern), "%s\\*.*", folder);
  // A folder path too long for the pattern counts as holding items, so its drive is not reported
  // empty.
  if (n < 0 || static_cast<size_t>(n) >= sizeof(pattern)) return true;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  // Only the not-found errors mean nothing is there; any other failure to search counts as holding
  // items.
  if (h == INVALID_HANDLE_VALUE) return GetLastError() != ERROR_FILE_NOT_FOUND &&
                                        GetLastError() != ERROR_PATH_NOT_FOUND &&
                                        GetLastError() != ERROR_NO_MORE_FILES;
  bool holds = false;
  do {
    if (!IsBookkeeping(fd.cFileName)) holds = true;
  } while (!holds && FindNextFileA(h, &fd));
  FindClose(h);
  return holds;
}

char DriveLetterOf(const char* path) {
  // The path must start with "X:"; anything else, including a non-letter before the colon, gives 0
  // and the folder is skipped.
  if (!path || !path[0] || path[1] != ':') return 0;
  char c = path[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return (c >= 'A' && c <= 'Z') ? c : 0;
}

}  // namespace

void NotifyEmptyBin(RecycledPanel& panel) {
  if (Nav.RealDir[0] != '\0' || panel.List.Count() != 0 || !panel.EmptyRecycleBinProc) return;
  // There is one flag per letter A to Z, so each drive root is reported at most once however many
  // table folders lie on it.
  bool done[26] = {};
  for (int i = 0; i < Folders.Count; ++i) {
    const char letter = DriveLetterOf(Folders.Paths[i]);
    // Earlier folders on this drive would already have set done[], so the inner scan from i covers
    // every folder with this letter.
    if (!letter || done[letter - 'A']) continue;
    done[letter - 'A'] = true;
    bool empty = true;
    for (int j = i; j < Folders.Count && empty; ++j)
      if (DriveLetterOf(Folders.Paths[j]) == letter && HoldsStoredItems(Folders.Paths[j]))
        empty = false;
    if (!empty) continue;
    const char root[4] = {letter, ':', '\\', '\0'};
    panel.EmptyRecycleBinProc(nullptr, root,
                              SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
  }
}

void CountLine(int count, char* out, size_t size) {
  std::snprintf(out, size, "%d %s", count, GetMsg(kMsgItems));
}

bool Confirm(const char* title, const char* const* lines, int lineCount) {
  const char* items[8];
  // The items array holds the title, at most five lines and two buttons: 1 + 5 + 2 = 8.
  if (lineCount < 0 || lineCount > 5) return false;
  int n = 0;
  items[n++] = title;
  for (int i = 0; i < lineCount; ++i) items[n++] = lines[i];
  items[n++] = GetMsg(kMsgGoAhead);
  items[n++] = GetMsg(kMsgDoNot);
  // Any answer but the first button gives false, including a box closed without a choice.
  return ShowMessage(FMSG_WARNING, items, n, 2) == 0;
}

void ShowProgress(const char* title, const char* line) {
  const char* items[] = {title, line};
  // With zero buttons the call returns as soon as the box is drawn.
  ShowMessage(0, items, 2, 0);
}

void ShowMoveFailure() {
  // The error is read before the two GetMsg calls, so the host reports the error that was current
  // on entry.
  const DWORD error = GetLastError();
  const char* items[] = {GetMsg(kMsgPanelName), GetMsg(kMsgOk)};
  SetLastError(error);  // the host reads it for the message's system text
  ShowMessage(FMSG_WARNING | FMSG_ERRORTYPE, items, 2, 1);
}

void ClosingUpdate(HANDLE panel, bool otherToo) {
  // Each panel is reread before it is redrawn, and this panel is handled before the other.
  PanelControl(panel, FCTL_UPDATEPANEL, nullptr);
  PanelControl(panel, FCTL_REDRAWPANEL, nullptr);
  if (!otherToo) return;
  PanelControl(panel, FCTL_UPDATEANOTHERPANEL, nullptr);
  PanelControl(panel, FCTL_REDRAWANOTHERPANEL, nullptr);
}
