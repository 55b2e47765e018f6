// The host's two panels: each a file panel on a directory of the machine or
// a plug-in panel holding the host's own copy of the module's items and
// presentation.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "farapi/far_plugin.h"

// One item as the host keeps it; texts are OEM.
struct HostItem {
  FAR_FIND_DATA find{};
  DWORD packSizeHigh = 0, packSize = 0, flags = 0, numberOfLinks = 0, userData = 0;
  std::optional<std::string> description, owner;
  std::vector<std::optional<std::string>> columns;
  bool selected = false;
  bool dots = false;  // the ".." the host puts on top

  std::string Name() const;       // cFileName
  std::string ShownName() const;  // cFileName after its last backslash
  bool IsFolder() const { return (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

HostItem CopyModuleItem(const PluginPanelItem& item);
HostItem DotsItem();

// An item array handed to the module (PanelInfo, GetFiles, PutFiles), owning
// every text its records point to. Data() is never null, even when empty.
class ItemBlock {
 public:
  void Add(const HostItem& item);
  PluginPanelItem* Data() { return items_.empty() ? &empty_ : items_.data(); }
  int Count() const { return (int)items_.size(); }

 private:
  char* Keep(const std::optional<std::string>& text);
  std::vector<PluginPanelItem> items_;
  std::vector<std::unique_ptr<char[]>> texts_;
  std::vector<std::unique_ptr<char*[]>> columnArrays_;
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

struct Panel {
  PanelKind kind = PanelKind::File;
  std::string dir = "C:\\";  // file panel: its folder; plug-in panel: where it returns to
  HANDLE plugin = nullptr;
  PluginView view;
  std::vector<HostItem> items;
  int cursor = 0;
  int viewMode = 2;
  int fileViewMode = 2;  // the file panel's mode while a plug-in panel covers it
  bool drawing = false;
  std::optional<std::string> pendingClose;  // FCTL_CLOSEPLUGIN asked, folder to show
  // The arrays of the last PanelInfo handed out, kept until the next one.
  ItemBlock infoItems, infoSelected;

  bool IsPlugin() const { return kind == PanelKind::Plugin; }
  // Selected items, or the one under the cursor when none is; never "..".
  std::vector<const HostItem*> Chosen() const;
  const HostItem* Current() const;
  // Position of the item named `name` (shown or full name), or -1.
  int Find(const std::string& name) const;
  // Replaces the items, keeping the selection by name when asked, and the
  // cursor on the same name when it is still there.
  void Replace(std::vector<HostItem> fresh, bool keepSelection);
};

// Joins a folder and a name with one backslash.
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder above `dir`, or `dir` itself at a drive's root.
std::string ParentFolder(const std::string& dir);
bool IsDriveRoot(const std::string& dir);
