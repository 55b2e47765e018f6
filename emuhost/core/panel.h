// The host's two panels: each a file panel on a directory of the machine or
// a plug-in panel holding the host's own copy of the module's items and
// presentation. Texts are OEM, as they cross the plug-in interface.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "farapi/far_plugin.h"

// Keeps texts in large blocks so that an item's texts cost no allocation of
// their own. Everything kept stays where it is until Clear.
class TextArena {
 public:
  const char* Keep(const char* text);  // null stays null
  char** KeepPointers(size_t count);   // `count` null pointers
  void Clear();

 private:
  void* Take(size_t size, size_t alignment);
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0, capacity_ = 0;
};

// A list of items as the host keeps them: the records themselves, handed to
// the module as they are (PanelInfo, GetFiles, PutFiles), with every text
// they point to owned by the list, and the host's own marks beside them.
// Records(), and every pointer inside a record, stay valid until the list
// changes (Clear or Add); Records() is never null, even when empty.
class ItemList {
 public:
  int Count() const { return (int)records_.size(); }
  const PluginPanelItem& Record(int i) const { return records_[i]; }
  PluginPanelItem* Records() { return records_.empty() ? &empty_ : records_.data(); }

  bool IsDots(int i) const { return dots_[i] != 0; }  // the ".." the host puts on top
  bool IsFolder(int i) const { return (records_[i].FindData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  std::string_view NameView(int i) const;  // cFileName, valid until the list changes
  std::string Name(int i) const { return std::string(NameView(i)); }
  std::string ShownName(int i) const;  // cFileName after its last backslash
  // Custom column texts, as many as the module gave (at most 64).
  int ColumnCount(int i) const { return records_[i].CustomColumnData ? records_[i].CustomColumnNumber : 0; }
  const char* Column(int i, int column) const { return records_[i].CustomColumnData[column]; }

  bool Selected(int i) const { return selected_[i] != 0; }
  void SetSelected(int i, bool selected);
  int SelectedCount() const { return selectedCount_; }

  void Clear();
  void Reserve(size_t count);
  void AddDots();
  // A deep copy of a record the module gave: its texts are copied.
  void AddCopy(const PluginPanelItem& item);
  void AddFound(const FAR_FIND_DATA& found);

 private:
  std::vector<PluginPanelItem> records_;
  std::vector<char> dots_, selected_;
  int selectedCount_ = 0;
  TextArena texts_;
  PluginPanelItem empty_{};
};

struct ModeLayout {
  std::string types, widths;  // "N,C0,C1", "0,0,14"
  std::vector<std::optional<std::string>> titles;
  bool fullScreen = false;
};

// The host's copy of what GetOpenPluginInfo said.
struct PluginView {
  DWORD flags = 0;
  std::string curDir, title, format;
  std::array<std::optional<ModeLayout>, 10> modes;  // empty: the host's own layout
  int startPanelMode = 0;
  std::array<std::optional<std::string>, 48> keyBar;  // plain, Ctrl, Alt, Shift rows
};

PluginView CopyOpenPluginInfo(const OpenPluginInfo& info);
// The layout the host uses for a view mode of a panel.
ModeLayout LayoutOf(const PluginView* view, int mode);

enum class PanelKind { File, Plugin };

class Panel {
 public:
  PanelKind kind = PanelKind::File;
  std::string dir = "C:\\";  // file panel: its folder; plug-in panel: where it returns to
  HANDLE plugin = nullptr;
  PluginView view;
  ItemList items;
  int cursor = 0;
  int viewMode = 2;
  int fileViewMode = 2;  // the file panel's mode while a plug-in panel covers it
  bool drawing = false;
  std::optional<std::string> pendingClose;  // FCTL_CLOSEPLUGIN asked, folder to show

  bool IsPlugin() const { return kind == PanelKind::Plugin; }
  // What the panel shows as its title and folder, and its column layout.
  const std::string& Title() const { return IsPlugin() ? view.title : dir; }
  const std::string& Folder() const { return IsPlugin() ? view.curDir : dir; }
  ModeLayout Layout() const { return LayoutOf(IsPlugin() ? &view : nullptr, viewMode); }
  bool ShowsNamesOnly() const { return IsPlugin() && (view.flags & OPIF_SHOWNAMESONLY); }

  bool HasCurrent() const { return cursor >= 0 && cursor < items.Count(); }
  // Positions of the selected items, or of the one under the cursor when
  // none is selected; never "..".
  std::vector<int> Chosen() const;
  // Position of the item named `name` (shown name first, then full name), or -1.
  int Find(const std::string& name) const;

  // Cursor keys and the selection, as the host's keys move them.
  void CursorUp();
  void CursorDown();
  void CursorHome();
  void CursorEnd();
  void ToggleAndDown();  // Ins
  bool Select(int position, bool selected);  // false for ".."
  void SelectAll(bool selected);             // every item but ".."
  void ClearSelection() { SelectAll(false); }

  // A reread in two steps, so that the old and the new list are never held
  // at once: Forget drops the items, keeping what is needed to put the
  // cursor on the same name and (when asked) to select again the items of
  // the same names; Recall does that once the new items are in.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  struct Remembered {
    std::optional<std::string> cursorName;
    std::unordered_set<std::string, NameHash, std::equal_to<>> selected;
  };
  Remembered Forget(bool keepSelection);
  void Recall(const Remembered& kept);

  // The arrays of the last PanelInfo handed out: the selected records when
  // items are selected (the other arrays point into `items`).
  std::vector<PluginPanelItem> infoSelected;
};

// Joins a folder and a name with one backslash.
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder above `dir`, or `dir` itself at a drive's root.
std::string ParentFolder(const std::string& dir);
bool IsDriveRoot(const std::string& dir);
