// Reading and drawing the panels: the module's items and presentation for a
// plug-in panel, the machine's folder for a file panel.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "emuhost/host.h"

namespace {

// Upper works on a copy and passes each byte to toupper as an unsigned char, so bytes above 0x7F
// never reach it as negative values.
std::string Upper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = (char)std::toupper((unsigned char)c);
  return out;
}

// Folders first, then files, each by name without regard to case.
bool FolderOrder(const HostItem& a, const HostItem& b) {
  // A folder goes before any file: when exactly one of the two is a folder, a comes first only if
  // a is that folder.
  if (a.IsFolder() != b.IsFolder()) return a.IsFolder();
  std::string left = Upper(a.Name()), right = Upper(b.Name());
  // Names that are equal once upper-cased fall back to a byte comparison, so the order stays
  // fixed; for example "Readme" and "README" tie here, and then "README" sorts first.
  if (left != right) return left < right;
  return a.Name() < b.Name();
}

std::string SizeText(const FAR_FIND_DATA& find) {
  // The 64-bit size is built from the two 32-bit halves; for example, high 1 and low 5 give
  // 4294967301.
  unsigned long long size = ((unsigned long long)find.nFileSizeHigh << 32) | find.nFileSizeLow;
  return std::to_string(size);
}

// Rows of twelve function keys: index key / 12 picks no prefix, Ctrl, Alt or Shift.
const char* const kKeyRows[4] = {"", "Ctrl+", "Alt+", "Shift+"};

}  // namespace

// Returns the plug-in panel whose handle equals plugin, or null when there is none; file panels
// never match.
Panel* Host::PanelOf(HANDLE plugin) {
  for (Panel& panel : panels_)
    if (panel.IsPlugin() && panel.plugin == plugin) return &panel;
  return nullptr;
}

// The module's OpenPluginInfo is copied into panel.view at once, so later reads of the view do not
// go through the module's pointers.
void Host::ReadPluginView(Panel& panel) {
  OpenPluginInfo info{};
  info.StructSize = sizeof info;
  module_.exports.GetOpenPluginInfo(panel.plugin, &info);
  panel.view = CopyOpenPluginInfo(info);
}

// File panels reread their folder. Plug-in panels reread the view first, because its OPIF_ADDDOTS
// flag decides whether a ".." item leads the fresh list.
void Host::Update(Panel& panel, bool keepSelection) {
  if (!panel.IsPlugin()) {
    ReadFolder(panel, keepSelection);
    return;
  }
  ReadPluginView(panel);
  PluginPanelItem* items = nullptr;
  int count = 0;
  std::vector<HostItem> fresh;
  if (panel.view.flags & OPIF_ADDDOTS) fresh.push_back(DotsItem());
  if (module_.exports.GetFindData(panel.plugin, &items, &count, 0)) {
    // Items are copied before FreeFindData returns the array to the module; the null check stops a
    // nonzero count that comes with no array.
    for (int i = 0; i < count && items; ++i) fresh.push_back(CopyModuleItem(items[i]));
    module_.exports.FreeFindData(panel.plugin, items, count);
  } else {
    // When GetFindData fails, the call is recorded and the panel keeps only the dots item, if the
    // view asked for one.
    out_.Line({"call", "GetFindData", "0", "=0"});
  }
  panel.Replace(std::move(fresh), keepSelection);
}

void Host::ReadFolder(Panel& panel, bool keepSelection) {
  std::vector<HostItem> fresh;
  // If the search pattern would reach MAX_PATH, the panel is emptied, its selection is dropped and
  // an error is recorded.
  std::string pattern = JoinPath(panel.dir, "*.*");
  if (pattern.size() >= MAX_PATH) {
    out_.Error("folder name too long: " + Utf8(panel.dir));
    panel.Replace(std::move(fresh), false);
    return;
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      // The system's "." and ".." entries are skipped; the panel adds its own dots item after
      // sorting.
      if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
      HostItem item;
      std::memcpy(&item.find, &found, sizeof item.find);
      fresh.push_back(item);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  std::sort(fresh.begin(), fresh.end(), FolderOrder);
  // The dots item goes in front after the sort, so the sort cannot move it; a drive root such as
  // "C:\" gets none.
  if (!IsDriveRoot(panel.dir)) fresh.insert(fresh.begin(), DotsItem());
  panel.Replace(std::move(fresh), keepSelection);
}

// The drawing flag stops re-entry, for example a module asking for a redraw from inside its
// FE_REDRAW handler. A nonzero FE_REDRAW result means the module drew the panel itself; otherwise
// the host rereads the view and prints the panel.
void Host::Redraw(Panel& panel) {
  if (panel.drawing) return;
  panel.drawing = true;
  bool drawn = false;
  if (panel.IsPlugin()) {
    int result = module_.exports.ProcessEvent(panel.plugin, FE_REDRAW, nullptr);
    out_.Line({"call", "ProcessEvent", kSideNames[SideOf(panel)], "FE_REDRAW", "=" + std::to_string(result)});
    drawn = result != 0;
    if (!drawn && panel.IsPlugin()) ReadPluginView(panel);
  }
  if (!drawn) PrintPanel(panel);
  panel.drawing = false;
}

void Host::PrintPanel(const Panel& panel) {
  bool plugin = panel.IsPlugin();
  // File panels, and plug-in modes the module left undefined, use the standard layout from
  // LayoutOf.
  ModeLayout layout = LayoutOf(plugin ? &panel.view : nullptr, panel.viewMode);
  out_.Line({"panel", kSideNames[SideOf(panel)], plugin ? "plugin" : "file",
             Utf8(plugin ? panel.view.title : panel.dir), Utf8(plugin ? panel.view.curDir : panel.dir),
             std::to_string(panel.viewMode), layout.types, layout.widths});
  // With OPIF_SHOWNAMESONLY, the shown field holds only the text after the last backslash; the
  // full name always follows it.
  bool namesOnly = plugin && (panel.view.flags & OPIF_SHOWNAMESONLY);
  for (size_t i = 0; i < panel.items.size(); ++i) {
    const HostItem& item = panel.items[i];
    // The first mark is '>' on the cursor item and the second is '*' when selected; for example,
    // "-*" is a selected item away from the cursor.
    std::string marks = std::string(1, (int)i == panel.cursor ? '>' : '-') + (item.selected ? '*' : '-');
    std::vector<std::string> fields = {"item", marks, Utf8(namesOnly ? item.ShownName() : item.Name()),
                                       Utf8(item.Name()), SizeText(item.find),
                                       Hex(item.find.dwFileAttributes)};
    // A null custom column is printed as "<null>" so that it differs from an empty text.
    for (const auto& column : item.columns) fields.push_back(column ? Utf8(*column) : "<null>");
    out_.Line(fields);
  }
}

void Host::List(int side) { Redraw(panels_[side]); }

// The view is read fresh from the module before printing, so the info shows its present state, not
// the state at the last redraw.
void Host::ShowInfo() {
  Panel& panel = Active();
  if (!panel.IsPlugin()) {
    out_.Error("info: the active panel is no plug-in panel");
    return;
  }
  ReadPluginView(panel);
  const PluginView& view = panel.view;
  out_.Line({"info", "flags", Hex(view.flags)});
  out_.Line({"info", "title", Utf8(view.title)});
  out_.Line({"info", "curdir", Utf8(view.curDir)});
  out_.Line({"info", "format", Utf8(view.format)});
  out_.Line({"info", "startmode", std::to_string(view.startPanelMode)});
  // Only the modes the module defined, among 0 to 9, produce a record.
  for (int mode = 0; mode < 10; ++mode) {
    if (!view.modes[mode]) continue;
    const ModeLayout& layout = *view.modes[mode];
    std::vector<std::string> fields = {"info", "mode", std::to_string(mode), layout.types,
                                       layout.widths, layout.fullScreen ? "fullscreen" : "-"};
    for (const auto& title : layout.titles) fields.push_back(title ? Utf8(*title) : "<null>");
    out_.Line(fields);
  }
  // The 48 key titles are 4 rows of 12; for example, key 25 is row 2, printed as "Alt+F2".
  for (int key = 0; key < 48; ++key) {
    if (!view.keyBar[key]) continue;
    out_.Line({"info", "key", std::string(kKeyRows[key / 12]) + "F" + std::to_string(key % 12 + 1),
               Utf8(*view.keyBar[key])});
  }
}
