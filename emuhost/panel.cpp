/*
 * Keeps panel data in host-owned form. CopyModuleItem and CopyOpenPluginInfo copy the module's
 * items and panel description into HostItem and PluginView, and ItemBlock builds PluginPanelItem
 * arrays back from HostItems, owning every text it hands out. Panel holds the items with a cursor
 * and a selection that Replace carries across rereads. The path helpers work on backslash paths
 * and drive roots.
 */
#include "emuhost/panel.h"

#include <cstring>

namespace {

// Stops at size bytes when the field has no terminator.
std::string BoundedText(const char* text, size_t size) {
  return std::string(text, strnlen(text, size));
}

// Null stays nullopt, so ItemBlock can hand back null rather than an empty text.
std::optional<std::string> OptionalText(const char* text) {
  if (!text) return std::nullopt;
  return std::string(text);
}

const int kMostCustomColumns = 64;

}  // namespace

std::string HostItem::Name() const { return BoundedText(find.cFileName, sizeof find.cFileName); }

// Returns the text after the last backslash, for example "a\b.txt" gives "b.txt"; a name without
// one is returned whole.
std::string HostItem::ShownName() const {
  std::string name = Name();
  size_t slash = name.rfind('\\');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

HostItem CopyModuleItem(const PluginPanelItem& item) {
  HostItem copy;
  std::memcpy(&copy.find, &item.FindData, sizeof copy.find);
  copy.packSizeHigh = item.PackSizeHigh;
  copy.packSize = item.PackSize;
  copy.flags = item.Flags;
  copy.numberOfLinks = item.NumberOfLinks;
  copy.userData = item.UserData;
  copy.description = OptionalText(item.Description);
  copy.owner = OptionalText(item.Owner);
  // Custom columns are copied only when the array is present; the count is capped at
  // kMostCustomColumns, and a count of zero or less copies none.
  if (item.CustomColumnData) {
    int count = item.CustomColumnNumber;
    if (count > kMostCustomColumns) count = kMostCustomColumns;
    for (int i = 0; i < count; ++i) copy.columns.push_back(OptionalText(item.CustomColumnData[i]));
  }
  return copy;
}

HostItem DotsItem() {
  HostItem dots;
  std::strcpy(dots.find.cFileName, "..");
  dots.find.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
  dots.dots = true;
  return dots;
}

// Each text is a separate heap copy owned by the block, so the returned pointer stays valid while
// the block lives, even as texts_ grows; nullopt gives null.
char* ItemBlock::Keep(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  auto copy = std::make_unique<char[]>(text->size() + 1);
  std::memcpy(copy.get(), text->c_str(), text->size() + 1);
  texts_.push_back(std::move(copy));
  return texts_.back().get();
}

void ItemBlock::Add(const HostItem& item) {
  PluginPanelItem record{};
  std::memcpy(&record.FindData, &item.find, sizeof record.FindData);
  record.PackSizeHigh = item.packSizeHigh;
  record.PackSize = item.packSize;
  record.Flags = item.flags;
  record.NumberOfLinks = item.numberOfLinks;
  record.UserData = item.userData;
  record.Description = Keep(item.description);
  record.Owner = Keep(item.owner);
  if (!item.columns.empty()) {
    auto columns = std::make_unique<char*[]>(item.columns.size());
    for (size_t i = 0; i < item.columns.size(); ++i) columns[i] = Keep(item.columns[i]);
    // The pointer stays valid after the move into columnArrays_, because only the owning
    // unique_ptr moves, not the array.
    record.CustomColumnData = columns.get();
    record.CustomColumnNumber = (int)item.columns.size();
    columnArrays_.push_back(std::move(columns));
  }
  items_.push_back(record);
}

PluginView CopyOpenPluginInfo(const OpenPluginInfo& info) {
  PluginView view;
  view.flags = info.Flags;
  view.curDir = info.CurDir ? info.CurDir : "";
  view.title = info.PanelTitle ? info.PanelTitle : "";
  view.format = info.Format ? info.Format : "";
  view.startPanelMode = info.StartPanelMode;
  if (info.PanelModesArray) {
    // At most 10 modes are read. A mode without ColumnTypes stays unset, so LayoutOf falls back to
    // the standard layout for it.
    int count = info.PanelModesNumber < 10 ? info.PanelModesNumber : 10;
    for (int mode = 0; mode < count; ++mode) {
      const PanelMode& given = info.PanelModesArray[mode];
      if (!given.ColumnTypes) continue;
      ModeLayout layout;
      layout.types = given.ColumnTypes;
      layout.widths = given.ColumnWidths ? given.ColumnWidths : "";
      layout.fullScreen = given.FullScreen != 0;
      if (given.ColumnTitles) {
        int columns = 1;
        // One title per column, and the column count is the number of commas plus one; for example
        // "N,S,D" reads 3 titles.
        for (char c : layout.types) columns += c == ',';
        for (int i = 0; i < columns; ++i) layout.titles.push_back(OptionalText(given.ColumnTitles[i]));
      }
      view.modes[mode] = layout;
    }
  }
  if (info.KeyBar) {
    // Read through the packed record itself: its rows need not be aligned.
    const KeyBarTitles& bar = *info.KeyBar;
    // keyBar holds 0 to 11 plain, 12 to 23 Ctrl, 24 to 35 Alt and 36 to 47 Shift, the same rows as
    // kKeyRows in the panel listing.
    for (int key = 0; key < 12; ++key) {
      view.keyBar[key] = OptionalText(bar.Titles[key]);
      view.keyBar[12 + key] = OptionalText(bar.CtrlTitles[key]);
      view.keyBar[24 + key] = OptionalText(bar.AltTitles[key]);
      view.keyBar[36 + key] = OptionalText(bar.ShiftTitles[key]);
    }
  }
  return view;
}

ModeLayout LayoutOf(const PluginView* view, int mode) {
  // The standard layout is used when there is no view, when mode is outside 0 to 9, or when the
  // module left that mode unset.
  if (view && mode >= 0 && mode < 10 && view->modes[mode]) return *view->modes[mode];
  ModeLayout standard;
  standard.types = "N,S,D,T";
  standard.widths = "0,10,8,5";
  return standard;
}

std::vector<const HostItem*> Panel::Chosen() const {
  std::vector<const HostItem*> chosen;
  for (const HostItem& item : items)
    if (item.selected && !item.dots) chosen.push_back(&item);
  // The dots item is never chosen; with nothing selected, the cursor item stands in unless it is
  // the dots item.
  if (chosen.empty() && Current() && !Current()->dots) chosen.push_back(Current());
  return chosen;
}

const HostItem* Panel::Current() const {
  if (cursor < 0 || cursor >= (int)items.size()) return nullptr;
  return &items[cursor];
}

// Every item is tried by its shown name before any is tried by its full name; the result is -1
// when neither matches.
int Panel::Find(const std::string& name) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].ShownName() == name) return (int)i;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Name() == name) return (int)i;
  return -1;
}

// With keepSelection, an item stays selected when an old selected item had the same name; the dots
// item never does. The cursor follows its item by name. Otherwise it keeps its index, clamped to
// the last item, and an empty list gives 0; for example, cursor 7 in a fresh list of 5 becomes 4.
void Panel::Replace(std::vector<HostItem> fresh, bool keepSelection) {
  std::string cursorName = Current() ? Current()->Name() : std::string();
  if (keepSelection) {
    for (HostItem& item : fresh) {
      for (const HostItem& old : items) {
        if (old.selected && !item.dots && old.Name() == item.Name()) {
          item.selected = true;
          break;
        }
      }
    }
  }
  items = std::move(fresh);
  int position = -1;
  for (size_t i = 0; i < items.size() && position < 0; ++i)
    if (!cursorName.empty() && items[i].Name() == cursorName) position = (int)i;
  if (position >= 0) cursor = position;
  if (cursor >= (int)items.size()) cursor = items.empty() ? 0 : (int)items.size() - 1;
  if (cursor < 0) cursor = 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // A backslash is added only when the folder lacks a trailing one: "C:\" with "a" gives "C:\a",
  // and an empty folder gives "\a".
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

bool IsDriveRoot(const std::string& dir) {
  // True for any 2- or 3-character text whose second character is a colon, such as "C:" or "C:\".
  return dir.size() <= 3 && dir.size() >= 2 && dir[1] == ':';
}

// Roots and paths without a backslash are returned unchanged. A backslash at index 2 or less keeps
// the first three characters, so "C:\a" gives "C:\", while "C:\a\b" gives "C:\a".
std::string ParentFolder(const std::string& dir) {
  if (IsDriveRoot(dir)) return dir;
  size_t slash = dir.rfind('\\');
  if (slash == std::string::npos) return dir;
  if (slash <= 2) return dir.substr(0, 3);
  return dir.substr(0, slash);
}
