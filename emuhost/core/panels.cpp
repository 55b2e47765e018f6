// Reading and drawing the panels: the module's items and presentation for a
// plug-in panel, the machine's folder for a file panel.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

#include "emuhost/core/host.h"

namespace {

// Bounds the name by the size of the fixed field, so a name that fills cFileName with no
// terminator still ends at the field's end.
std::string_view NameOf(const FAR_FIND_DATA& entry) {
  return std::string_view(entry.cFileName, strnlen(entry.cFileName, sizeof entry.cFileName));
}

std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
  for (char& c : out) c = (char)std::toupper((unsigned char)c);
  return out;
}

}  // namespace

// Only plug-in panels are checked, so a null handle never matches a file panel.
Panel* Host::PanelOf(HANDLE plugin) {
  for (Panel& panel : panels_)
    if (panel.IsPlugin() && panel.plugin == plugin) return &panel;
  return nullptr;
}

// panel.view holds a copy of the module's record, so later reads use the copy and not the module's
// pointers.
void Host::ReadPluginView(Panel& panel) {
  OpenPluginInfo info{};
  info.StructSize = sizeof info;
  module_.exports.GetOpenPluginInfo(panel.plugin, &info);
  panel.view = CopyOpenPluginInfo(info);
}

// The view is read before the items so that OPIF_ADDDOTS reflects the module's current flags when
// the list is rebuilt.
void Host::Update(Panel& panel, bool keepSelection) {
  if (!panel.IsPlugin()) {
    ReadFolder(panel, keepSelection);
    return;
  }
  ReadPluginView(panel);
  PluginPanelItem* items = nullptr;
  int count = 0;
  bool found = module_.exports.GetFindData(panel.plugin, &items, &count, 0) != 0;
  // The old items go before the new ones are copied: one copy at a time.
  Panel::Remembered kept = panel.Forget(keepSelection);
  // The extra slot is for the dots entry.
  if (found && items && count > 0) panel.items.Reserve((size_t)count + 1);
  if (panel.view.flags & OPIF_ADDDOTS) panel.items.AddDots();
  if (found) {
    for (int i = 0; i < count && items; ++i) panel.items.AddCopy(items[i]);
    // The module's array is handed back right after copying, so the panel keeps nothing that
    // points into it.
    module_.exports.FreeFindData(panel.plugin, items, count);
  } else {
    // When GetFindData fails, the panel keeps at most the dots entry, and the failure is reported.
    front_.Report({"call", "GetFindData", "0", "=0"});
  }
  panel.Recall(kept);
}

void Host::ReadFolder(Panel& panel, bool keepSelection) {
  std::string pattern = JoinPath(panel.dir, "*.*");
  if (pattern.size() >= MAX_PATH) {
    front_.Problem("folder name too long: " + Utf8(panel.dir));
    // A path that is too long leaves the panel with its old items dropped and nothing read.
    panel.Recall(panel.Forget(false));
    return;
  }
  std::vector<FAR_FIND_DATA> entries;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      // The folder's own "." and ".." are skipped; a dots entry is added below, except at a drive
      // root.
      if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
      FAR_FIND_DATA entry;
      // Fills the record from the leading bytes of the Windows record, so every FAR_FIND_DATA
      // field must sit at the same offset there.
      std::memcpy(&entry, &found, sizeof entry);
      entries.push_back(entry);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  // Folders first, then files, each by name without regard to case.
  std::vector<std::string> keys(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) keys[i] = Upper(NameOf(entries[i]));
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  auto isFolder = [&](size_t i) { return (entries[i].dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    // Example: folder "zeta" sorts before file "Alpha"; "Alpha" and "alpha" share the key "ALPHA",
    // so the raw names break the tie ('A' < 'a') and the order is fixed.
    if (isFolder(a) != isFolder(b)) return isFolder(a);
    if (keys[a] != keys[b]) return keys[a] < keys[b];
    return NameOf(entries[a]) < NameOf(entries[b]);
  });

  Panel::Remembered kept = panel.Forget(keepSelection);
  panel.items.Reserve(entries.size() + 1);
  if (!IsDriveRoot(panel.dir)) panel.items.AddDots();
  for (size_t i : order) panel.items.AddFound(entries[i]);
  panel.Recall(kept);
}

void Host::Redraw(Panel& panel) {
  // A redraw requested while this panel is already being drawn, such as one the module asks for
  // from inside ProcessEvent, returns at once.
  if (panel.drawing) return;
  panel.drawing = true;
  bool drawn = false;
  if (panel.IsPlugin()) {
    int result = module_.exports.ProcessEvent(panel.plugin, FE_REDRAW, nullptr);
    front_.Report({"call", "ProcessEvent", kSideNames[SideOf(panel)], "FE_REDRAW", "=" + std::to_string(result)});
    // A nonzero result means the module drew the panel itself; otherwise the host reads the view
    // again and shows the panel.
    drawn = result != 0;
    if (!drawn && panel.IsPlugin()) ReadPluginView(panel);
  }
  if (!drawn) front_.ShowPanel(SideOf(panel), panel);
  panel.drawing = false;
}

void Host::List(int side) { Redraw(panels_[side]); }

// The returned pointer is into the panel and changes with its next read; it is null for a file
// panel.
const PluginView* Host::ReadInfo() {
  Panel& panel = Active();
  if (!panel.IsPlugin()) {
    front_.Problem("info: the active panel is no plug-in panel");
    return nullptr;
  }
  ReadPluginView(panel);
  return &panel.view;
}
