// Navigation into deleted folders, over the process-wide navigation state.
#include "panel/navigation.h"

#include <cstring>

#include "host/far_services.h"
#include "panel/listing.h"
#include "panel/navigation_state.h"
#include "recycle/code_pages.h"
#include "settings/buffer_sizes.h"

namespace {

// Copies `text` into a navigation buffer; false, with the buffer untouched,
// when it does not fit. A cut path is never kept.
bool SetText(char (&buffer)[kPathTextSize], const char* text) {
  size_t n = strnlen(text, kPathTextSize);
  if (n >= kPathTextSize) return false;
  std::memmove(buffer, text, n + 1);
  return true;
}

// The process's current directory into `out`; false when it cannot be read
// or does not fit.
bool CurrentDirectory(char (&out)[kPathTextSize]) {
  DWORD n = GetCurrentDirectoryA(kPathTextSize, out);
  if (n == 0 || n >= kPathTextSize) {
    out[0] = '\0';
    return false;
  }
  return true;
}

int BackToRoot(RecycledPanel& panel) {
  EmptyNavigation();
  BuildListing(panel);
  return TRUE;
}

// One level up inside the deleted folder. The shown path is the top's shown
// name followed by what the real path holds below the top.
int GoUp(RecycledPanel& panel) {
  SetCurrentDirectoryA("..");
  char realDir[kPathTextSize];
  const size_t topLen = std::strlen(Nav.TopRealDir);
  if (!CurrentDirectory(realDir) || std::strncmp(realDir, Nav.TopRealDir, topLen) != 0)
    return BackToRoot(panel);  // left the deleted folder: show the root

  char below[kPathTextSize];
  if (!FileTextToShown(realDir + topLen, below, sizeof(below))) {
    SetCurrentDirectoryA(Nav.RealDir);
    return FALSE;
  }
  size_t shownTop = std::strlen(Nav.TopShownDir), belowLen = std::strlen(below);
  if (shownTop + belowLen >= kPathTextSize) {
    SetCurrentDirectoryA(Nav.RealDir);  // refused: stay where the panel is
    return FALSE;
  }
  char shownDir[kPathTextSize];
  std::memcpy(shownDir, Nav.TopShownDir, shownTop);
  std::memcpy(shownDir + shownTop, below, belowLen + 1);
  SetText(Nav.RealDir, realDir);
  SetText(Nav.ShownDir, shownDir);
  BuildListing(panel);
  return TRUE;
}

int Enter(RecycledPanel& panel, const char* dir) {
  const Strobj* entry = nullptr;
  for (int i = 0; i < panel.List.Count(); ++i)
    if (std::strcmp(panel.List[i]->FindData->cFileName, dir) == 0) {
      entry = panel.List[i];
      break;
    }
  if (!entry) return FALSE;
  if (strnlen(dir, kPathTextSize) >= kPathTextSize) return FALSE;
  // An item that cannot be made current (a file, or gone meanwhile) is not
  // entered: the panel could not list it.
  if (!SetCurrentDirectoryA(entry->RealPath)) {
    if (Nav.RealDir[0] != '\0') SetCurrentDirectoryA(Nav.RealDir);
    return FALSE;
  }
  const char* realDir = entry->RealPath;
  if (Nav.RealDir[0] == '\0') {
    SetText(Nav.TopRealDir, realDir);
    SetText(Nav.TopShownDir, dir);
  }
  SetText(Nav.RealDir, realDir);
  SetText(Nav.ShownDir, dir);
  Nav.TopDeleteTime = *entry->DeleteTime;
  BuildListing(panel);
  return TRUE;
}

int Step(RecycledPanel& panel, const char* dir) {
  if (std::strcmp(dir, "\\") == 0) return FALSE;

  // The shown folder must still be enterable; otherwise fall back to the root.
  if (Nav.RealDir[0] != '\0') {
    char current[kPathTextSize];
    if (!SetCurrentDirectoryA(Nav.RealDir) || !CurrentDirectory(current) ||
        std::strcmp(current, Nav.RealDir) != 0)
      return BackToRoot(panel);
  }

  const bool up = std::strcmp(dir, "..") == 0;
  if (up && Nav.RealDir[0] == '\0') PanelControl(&panel, FCTL_CLOSEPLUGIN, StartDir);
  if (up) {
    if (std::strcmp(Nav.TopRealDir, Nav.RealDir) == 0) return BackToRoot(panel);
    return GoUp(panel);
  }
  return Enter(panel, dir);
}

}  // namespace

int ChangeDirectory(RecycledPanel& panel, const char* dir) {
  // A step that fails half-way (no memory for the new listing) leaves the
  // panel where it was: the host is told nothing changed, and its next
  // listing must show the same place.
  const NavigationState before = Nav;
  try {
    return Step(panel, dir);
  } catch (...) {
    Nav = before;
    if (Nav.RealDir[0] != '\0') SetCurrentDirectoryA(Nav.RealDir);
    throw;
  }
}
