// Building the panel's entries and the item array the host copies.
#include "panel/listing.h"

#include <cstring>

#include "host/far_services.h"
#include "panel/navigation_state.h"
#include "recycle/code_pages.h"
#include "recycle/folder_table.h"
#include "settings/buffer_sizes.h"

namespace {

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

// A directory search, closed however the scan ends.
class FindHandle {
 public:
  explicit FindHandle(HANDLE h) : Handle(h) {}
  ~FindHandle() {
    if (Handle != INVALID_HANDLE_VALUE) FindClose(Handle);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  HANDLE Get() const { return Handle; }

 private:
  HANDLE Handle;
};

// Lists the real directory of the navigation state: every entry but "." and
// "..", shown under ShownDir and carrying the deleted folder's time. Entries
// whose shown name or real path would not fit are left out.
void ScanDeletedFolder(StrobjList& list) {
  // Scanning "*.*" lists the current directory: when RealDir cannot be made
  // current, that is some other folder, so nothing is listed.
  if (!SetCurrentDirectoryA(Nav.RealDir)) return;
  WIN32_FIND_DATAA found;
  FindHandle find(FindFirstFileA("*.*", &found));
  if (find.Get() == INVALID_HANDLE_VALUE) return;
  do {
    const char* name = found.cFileName;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    char realPath[kRealPathSize];
    if (!JoinPath(Nav.RealDir, name, realPath, sizeof(realPath))) continue;
    char shownName[sizeof(found.cFileName)];
    if (!FileTextToShown(name, shownName, sizeof(shownName))) continue;
    char shown[kShownNameSize];
    if (!JoinPath(Nav.ShownDir, shownName, shown, sizeof(shown))) continue;
    WIN32_FIND_DATAA entry = found;
    std::memcpy(entry.cFileName, shown, std::strlen(shown) + 1);
    list.Add(entry, Nav.TopDeleteTime, realPath);
  } while (FindNextFileA(find.Get(), &found));
  list.Order();
}

}  // namespace

void BuildListing(RecycledPanel& panel) {
  // The new entries take the memory of the old ones.
  panel.List.Recycle();

  PanelInfo info;
  std::memset(&info, 0, sizeof(info));
  PanelControl(&panel, FCTL_GETPANELINFO, &info);
  const int viewMode = info.ViewMode;

  SavedScreen screen;

  if (Nav.RealDir[0] == '\0') {
    for (int i = 0; i < Folders.Count; ++i)
      if (Folders.Paths && Folders.Paths[i]) panel.ReadIndex(Folders.Paths[i]);
  } else {
    ScanDeletedFolder(panel.List);
  }
  panel.List.DropRecycled();

  panel.PanelItems.Build(panel.List, viewMode);
}
