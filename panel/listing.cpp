// Building the panel's entries and the item array the host copies.
#include "panel/listing.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "host/far_services.h"
#include "host/state.h"
#include "recycle/stored_name.h"

namespace {

constexpr int kTimeTextSize = 15;

bool ShowsCustomColumns(int viewMode) { return viewMode == 6 || viewMode == 7; }

// Appends `a`, "\" and `b` into `out`; false, with `out` untouched, when the
// result does not fit `size` bytes.
bool JoinPath(const char* a, const char* b, char* out, size_t size) {
  size_t la = std::strlen(a), lb = std::strlen(b);
  if (la + 1 + lb + 1 > size) return false;
  std::memcpy(out, a, la);
  out[la] = '\\';
  std::memcpy(out + la + 1, b, lb + 1);
  return true;
}

// Lists the real directory of the navigation state: every entry but "." and
// "..", shown under ShownDir and carrying the deleted folder's time. Entries
// whose shown name or real path would not fit are left out.
void ScanDeletedFolder(StrobjList& list) {
  // Scanning "*.*" lists the current directory: when RealDir cannot be made
  // current, that is some other folder, so nothing is listed.
  if (!SetCurrentDirectoryA(Nav.RealDir)) return;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA("*.*", &found);
  if (h == INVALID_HANDLE_VALUE) return;
  // Shown names are OEM text; names from the file calls are in their code
  // page, which the host normally makes OEM.
  const bool fileApisAnsi = AreFileApisANSI() != FALSE;
  do {
    const char* name = found.cFileName;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    char realPath[kRealPathSize];
    if (!JoinPath(Nav.RealDir, name, realPath, sizeof(realPath))) continue;
    char oemName[sizeof(found.cFileName)];
    if (fileApisAnsi) {
      if (!ToOemText(name, oemName, sizeof(oemName))) continue;
      name = oemName;
    }
    char shown[kShownNameSize];
    if (!JoinPath(Nav.ShownDir, name, shown, sizeof(shown))) continue;
    WIN32_FIND_DATAA entry = found;
    std::memcpy(entry.cFileName, shown, std::strlen(shown) + 1);
    list.Add(entry, Nav.TopDeleteTime, realPath);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  list.Order();
}

char* CopyText(const char* text) {
  size_t n = std::strlen(text);
  char* copy = new (std::nothrow) char[n + 1];
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

// The two custom column texts of an entry: where it lies (its stored name in
// mode 6, the whole real path in mode 7) and when it was deleted. Both are
// shown as OEM text, as RealPath already is when the file calls are OEM.
char** CustomColumns(const Strobj& entry, int viewMode, bool fileApisAnsi) {
  const char* where = entry.RealPath;
  if (viewMode == 6) {
    const char* slash = std::strrchr(where, '\\');
    if (slash) where = slash + 1;
  }
  char oem[kRealPathSize];
  if (fileApisAnsi) {
    if (!ToOemText(where, oem, sizeof(oem))) oem[0] = '\0';
    where = oem;
  }
  char when[kTimeTextSize] = "";
  SYSTEMTIME st;
  if (FileTimeToSystemTime(entry.DeleteTime, &st)) DeleteTimeText(st, when, sizeof(when));

  // Released by RecycledPanel::ReleasePanelItems: new[] for the array and
  // for each text.
  char** texts = new (std::nothrow) char*[2];
  if (!texts) return nullptr;
  texts[0] = CopyText(where);
  texts[1] = CopyText(when);
  if (!texts[0] || !texts[1]) {
    delete[] texts[0];
    delete[] texts[1];
    delete[] texts;
    return nullptr;
  }
  return texts;
}

}  // namespace

void DeleteTimeText(const SYSTEMTIME& time, char* out, size_t size) {
  char year[8];
  std::snprintf(year, sizeof(year), "%04u", static_cast<unsigned>(time.wYear) % 10000u);
  std::snprintf(out, size, "%02u.%02u.%c%c %02u:%02u",
                static_cast<unsigned>(time.wDay) % 100u,
                static_cast<unsigned>(time.wMonth) % 100u, year[2], year[3],
                static_cast<unsigned>(time.wHour) % 100u,
                static_cast<unsigned>(time.wMinute) % 100u);
}

void BuildListing(RecycledPanel& panel) {
  // The new entries take the memory of the old ones.
  panel.List.Recycle();

  PanelInfo info;
  std::memset(&info, 0, sizeof(info));
  PanelControl(&panel, FCTL_GETPANELINFO, &info);
  const int viewMode = info.ViewMode;

  HANDLE screen = SaveWholeScreen();

  if (Nav.RealDir[0] == '\0') {
    for (int i = 0; i < Folders.Count; ++i)
      if (Folders.Paths && Folders.Paths[i]) panel.ReadIndex(Folders.Paths[i]);
  } else {
    ScanDeletedFolder(panel.List);
  }
  panel.List.DropRecycled();

  panel.ReleasePanelItems();
  const int count = panel.List.Count();
  panel.AllocatePanelItems(count);

  const bool columns = ShowsCustomColumns(viewMode);
  const bool fileApisAnsi = AreFileApisANSI() != FALSE;
  for (int i = 0; i < panel.PanelItemsNumber; ++i) {
    PluginPanelItem& item = panel.PanelItems[i];
    const Strobj& entry = *panel.List[i];
    std::memset(&item, 0, sizeof(item));
    std::memcpy(&item.FindData, entry.FindData, sizeof(item.FindData));
    item.PackSizeHigh = entry.FindData->nFileSizeHigh;
    item.PackSize = entry.FindData->nFileSizeLow;
    if (columns) {
      item.CustomColumnData = CustomColumns(entry, viewMode, fileApisAnsi);
      item.CustomColumnNumber = item.CustomColumnData ? 2 : 0;
    }
  }

  RestoreWholeScreen(screen);
}
