/*
 * Implements the panel model: an arena that owns copies of the module's texts, the item list whose
 * records point into it, the host's copy of GetOpenPluginInfo, and the cursor, selection and
 * reread logic of Panel, plus backslash path helpers. ItemList keeps three parallel vectors
 * (records, ".." marks, selection marks) that every Add pushes to together, and SetSelected keeps
 * selectedCount_ in step with the marks. A reread calls Forget, refills the list through the Add
 * methods, then calls Recall, which finds the remembered names again by exact match.
 */
#include "emuhost/core/panel.h"

#include <algorithm>
#include <cstring>

namespace {

std::optional<std::string> OptionalText(const char* text) {
  if (!text) return std::nullopt;
  return std::string(text);
}

// At most this many custom column texts are copied for each item.
const int kMostCustomColumns = 64;
const size_t kArenaBlock = 64 * 1024;

}  // namespace

void* TextArena::Take(size_t size, size_t alignment) {
  // Rounds used_ up to the alignment: with 13 used and alignment 8, start is 16.
  size_t start = (used_ + alignment - 1) / alignment * alignment;
  if (blocks_.empty() || start + size > capacity_) {
    // A new block when none exists or the request does not fit. Adding `alignment` leaves room to
    // align inside an oversized block; older blocks are kept, so earlier pointers stay valid.
    capacity_ = std::max(kArenaBlock, size + alignment);
    blocks_.push_back(std::make_unique<char[]>(capacity_));
    used_ = 0;
    uintptr_t base = reinterpret_cast<uintptr_t>(blocks_.back().get());
    // Aligned from the block's real address: if base % 8 is 3, start is 5.
    start = (alignment - base % alignment) % alignment;
  }
  used_ = start + size;
  return blocks_.back().get() + start;
}

const char* TextArena::Keep(const char* text) {
  if (!text) return nullptr;
  // The +1 keeps the terminating zero in the copy.
  size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(Take(size, 1));
  std::memcpy(copy, text, size);
  return copy;
}

char** TextArena::KeepPointers(size_t count) {
  // Aligned for char* so the returned array can be indexed directly.
  char** pointers = static_cast<char**>(Take(count * sizeof(char*), alignof(char*)));
  for (size_t i = 0; i < count; ++i) pointers[i] = nullptr;
  return pointers;
}

void TextArena::Clear() {
  // Frees every block, so every text and pointer array handed out becomes invalid.
  blocks_.clear();
  used_ = capacity_ = 0;
}

std::string_view ItemList::NameView(int i) const {
  const FAR_FIND_DATA& find = records_[i].FindData;
  // strnlen is bounded by the array, so a name that fills cFileName with no terminator still gives
  // a bounded view.
  return std::string_view(find.cFileName, strnlen(find.cFileName, sizeof find.cFileName));
}

std::string ItemList::ShownName(int i) const {
  std::string_view name = NameView(i);
  // "C:\\Folder\\item5" gives "item5"; a name with no backslash is returned whole.
  size_t slash = name.rfind('\\');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

void ItemList::SetSelected(int i, bool selected) {
  // Setting the current state again returns early, so selectedCount_ never counts an item twice.
  if ((selected_[i] != 0) == selected) return;
  selected_[i] = selected;
  selectedCount_ += selected ? 1 : -1;
}

void ItemList::Clear() {
  // Swapped out rather than cleared, so that the memory goes back at once.
  std::vector<PluginPanelItem>().swap(records_);
  std::vector<char>().swap(dots_);
  std::vector<char>().swap(selected_);
  selectedCount_ = 0;
  texts_.Clear();
}

void ItemList::Reserve(size_t count) {
  records_.reserve(count);
  dots_.reserve(count);
  selected_.reserve(count);
}

void ItemList::AddDots() {
  PluginPanelItem dots{};
  std::strcpy(dots.FindData.cFileName, "..");
  dots.FindData.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
  records_.push_back(dots);
  dots_.push_back(1);
  selected_.push_back(0);
}

void ItemList::AddCopy(const PluginPanelItem& item) {
  PluginPanelItem copy{};
  // FindData is copied as bytes; the texts are copied into the arena below, so the copy does not
  // depend on the module's own buffers.
  std::memcpy(&copy.FindData, &item.FindData, sizeof copy.FindData);
  copy.PackSizeHigh = item.PackSizeHigh;
  copy.PackSize = item.PackSize;
  copy.Flags = item.Flags;
  copy.NumberOfLinks = item.NumberOfLinks;
  copy.UserData = item.UserData;
  copy.Description = const_cast<char*>(texts_.Keep(item.Description));
  copy.Owner = const_cast<char*>(texts_.Keep(item.Owner));
  int given = item.CustomColumnNumber;  // a copy: the packed field may be misaligned
  // A null array gives no columns, more than 64 are cut to 64, and a count of zero or less leaves
  // CustomColumnData null, which ColumnCount reads as zero.
  int count = item.CustomColumnData ? std::min(given, kMostCustomColumns) : 0;
  if (count > 0) {
    char** columns = texts_.KeepPointers(count);
    // A null column stays null, since Keep returns null for null.
    for (int i = 0; i < count; ++i) columns[i] = const_cast<char*>(texts_.Keep(item.CustomColumnData[i]));
    copy.CustomColumnData = columns;
    copy.CustomColumnNumber = count;
  }
  records_.push_back(copy);
  dots_.push_back(0);
  selected_.push_back(0);
}

void ItemList::AddFound(const FAR_FIND_DATA& found) {
  PluginPanelItem item{};
  // Only the find data is set; every other field stays zero and every text null.
  std::memcpy(&item.FindData, &found, sizeof item.FindData);
  records_.push_back(item);
  dots_.push_back(0);
  selected_.push_back(0);
}

PluginView CopyOpenPluginInfo(const OpenPluginInfo& info) {
  PluginView view;
  view.flags = info.Flags;
  // Null texts become empty strings.
  view.curDir = info.CurDir ? info.CurDir : "";
  view.title = info.PanelTitle ? info.PanelTitle : "";
  view.format = info.Format ? info.Format : "";
  view.startPanelMode = info.StartPanelMode;
  if (info.PanelModesArray) {
    // At most 10 modes are read, the size of view.modes.
    int count = info.PanelModesNumber < 10 ? info.PanelModesNumber : 10;
    for (int mode = 0; mode < count; ++mode) {
      const PanelMode& given = info.PanelModesArray[mode];
      // A mode without column types stays empty, so LayoutOf falls back to the standard layout for
      // it.
      if (!given.ColumnTypes) continue;
      ModeLayout layout;
      layout.types = given.ColumnTypes;
      layout.widths = given.ColumnWidths ? given.ColumnWidths : "";
      layout.fullScreen = given.FullScreen != 0;
      if (given.ColumnTitles) {
        int columns = 1;
        // One title per column, counted as commas plus one: "N,C0,C1" reads 3 titles.
        for (char c : layout.types) columns += c == ',';
        for (int i = 0; i < columns; ++i) layout.titles.push_back(OptionalText(given.ColumnTitles[i]));
      }
      view.modes[mode] = layout;
    }
  }
  if (info.KeyBar) {
    // Read through the packed record itself: its rows need not be aligned.
    const KeyBarTitles& bar = *info.KeyBar;
    // Row r, key k lands at r * 12 + k, filling 48 slots.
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
  // Out-of-range modes and modes the module left empty get the standard four columns.
  if (view && mode >= 0 && mode < 10 && view->modes[mode]) return *view->modes[mode];
  ModeLayout standard;
  standard.types = "N,S,D,T";
  standard.widths = "0,10,8,5";
  return standard;
}

std::vector<int> Panel::Chosen() const {
  std::vector<int> chosen;
  // The scan runs only when something is selected.
  if (items.SelectedCount() > 0) {
    for (int i = 0; i < items.Count(); ++i)
      if (items.Selected(i) && !items.IsDots(i)) chosen.push_back(i);
  }
  // With no selected item other than "..", the item under the cursor is used, unless it is "..".
  if (chosen.empty() && HasCurrent() && !items.IsDots(cursor)) chosen.push_back(cursor);
  return chosen;
}

int Panel::Find(const std::string& name) const {
  // Shown names are tried first, so "a" finds "C:\\a"; a second pass compares full names.
  for (int i = 0; i < items.Count(); ++i)
    if (items.ShownName(i) == name) return i;
  for (int i = 0; i < items.Count(); ++i)
    if (items.NameView(i) == name) return i;
  return -1;
}

void Panel::CursorUp() {
  if (cursor > 0) --cursor;
}

void Panel::CursorDown() {
  // On an empty list Count() - 1 is -1, so the cursor stays put.
  if (cursor < items.Count() - 1) ++cursor;
}

void Panel::CursorHome() { cursor = 0; }

void Panel::CursorEnd() { cursor = items.Count() > 0 ? items.Count() - 1 : 0; }

void Panel::ToggleAndDown() {
  // The cursor moves down even when it stands on "..", which is never toggled.
  if (HasCurrent() && !items.IsDots(cursor)) items.SetSelected(cursor, !items.Selected(cursor));
  CursorDown();
}

bool Panel::Select(int position, bool selected) {
  if (position < 0 || position >= items.Count() || items.IsDots(position)) return false;
  items.SetSelected(position, selected);
  return true;
}

void Panel::SelectAll(bool selected) {
  // ".." is always given false, so it is deselected even when it was marked.
  for (int i = 0; i < items.Count(); ++i) items.SetSelected(i, selected && !items.IsDots(i));
}

Panel::Remembered Panel::Forget(bool keepSelection) {
  Remembered kept;
  // The names are taken before Clear, as NameView points into the records it frees.
  if (HasCurrent()) kept.cursorName = items.Name(cursor);
  if (keepSelection && items.SelectedCount() > 0) {
    for (int i = 0; i < items.Count(); ++i)
      if (items.Selected(i)) kept.selected.emplace(items.NameView(i));
  }
  items.Clear();
  infoSelected.clear();
  return kept;
}

void Panel::Recall(const Remembered& kept) {
  int count = items.Count();
  if (!kept.selected.empty()) {
    for (int i = 0; i < count; ++i)
      if (!items.IsDots(i) && kept.selected.count(items.NameView(i))) items.SetSelected(i, true);
  }
  if (kept.cursorName && !kept.cursorName->empty()) {
    for (int i = 0; i < count; ++i) {
      // The first exact match takes the cursor; with none, the cursor keeps its old index.
      if (items.NameView(i) == *kept.cursorName) {
        cursor = i;
        break;
      }
    }
  }
  // Kept within the new list: a cursor of 2 over two items becomes 1, and over an empty list 0.
  if (cursor >= count) cursor = count > 0 ? count - 1 : 0;
  if (cursor < 0) cursor = 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // "C:\\" with "a" gives "C:\\a"; "C:\\x" with "a" gives "C:\\x\\a".
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

bool IsDriveRoot(const std::string& dir) {
  // Matches "C:" and "C:\\": two or three characters with a colon second.
  return dir.size() <= 3 && dir.size() >= 2 && dir[1] == ':';
}

std::string ParentFolder(const std::string& dir) {
  if (IsDriveRoot(dir)) return dir;
  size_t slash = dir.rfind('\\');
  // A folder with no backslash is returned as it is.
  if (slash == std::string::npos) return dir;
  // A backslash at or before index 2 keeps the drive root: "C:\\x" gives "C:\\".
  if (slash <= 2) return dir.substr(0, 3);
  return dir.substr(0, slash);
}
