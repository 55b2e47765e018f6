// What the user does: menus, opening and closing the plug-in panel, keys,
// folders, copying and moving between the panels, configuration.
#include <cstring>

#include "emuhost/core/host.h"
#include "emuhost/core/text_codec.h"

namespace {

// Gives the name printed in the OpenPlugin report for an open-from code; any other code prints
// "?".
const char* OpenFromName(int openFrom) {
  switch (openFrom) {
    case OPEN_DISKMENU: return "OPEN_DISKMENU";
    case OPEN_PLUGINSMENU: return "OPEN_PLUGINSMENU";
    case OPEN_FINDLIST: return "OPEN_FINDLIST";
    case OPEN_SHORTCUT: return "OPEN_SHORTCUT";
  }
  return "?";
}

// Builds the last field of a reported call: Result(1) gives "=1" and Result(0) gives "=0".
std::string Result(int value) { return "=" + std::to_string(value); }

// True only when the attributes could be read and they carry the directory bit. A missing path
// returns INVALID_FILE_ATTRIBUTES and so gives false.
bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// ViewOrEdit makes a numbered folder under this root for each file it must fetch from the module.
// It removes the root again only when that call created it.
const char* const kTempRoot = "C:\\TEMP";

}  // namespace

// Asks the module for PluginInfo on each call. The configuration strings are the default, and the
// disks and plug-ins menus replace them. A null string array gives no entries, and a null string
// gives empty text. Digits come only for the disks menu, and only when DiskMenuNumbers is set.
std::vector<MenuEntry> Host::ReadMenu(MenuKind menu) {
  PluginInfo info{};
  info.StructSize = sizeof info;
  module_.exports.GetPluginInfo(&info);
  const char* const* strings = info.PluginConfigStrings;
  int count = info.PluginConfigStringsNumber;
  if (menu == MenuKind::Disks) strings = info.DiskMenuStrings, count = info.DiskMenuStringsNumber;
  else if (menu == MenuKind::Plugins) strings = info.PluginMenuStrings, count = info.PluginMenuStringsNumber;
  std::vector<MenuEntry> entries;
  for (int i = 0; strings && i < count; ++i) {
    MenuEntry entry;
    entry.text = Utf8(strings[i] ? strings[i] : "");
    if (menu == MenuKind::Disks && info.DiskMenuNumbers) entry.digit = info.DiskMenuNumbers[i];
    entries.push_back(entry);
  }
  return entries;
}

// For a menu opening, the item is checked against the module's current count before OpenPlugin is
// called. With one disk entry, item 1 is reported as a problem and the module is not called.
void Host::Open(int openFrom, int item) {
  if (openFrom == OPEN_DISKMENU || openFrom == OPEN_PLUGINSMENU) {
    PluginInfo info{};
    info.StructSize = sizeof info;
    module_.exports.GetPluginInfo(&info);
    int count = openFrom == OPEN_DISKMENU ? info.DiskMenuStringsNumber : info.PluginMenuStringsNumber;
    if (item < 0 || item >= count) {
      front_.Problem(std::string(openFrom == OPEN_DISKMENU ? "disks" : "plug-ins") +
                 " menu has no entry " + std::to_string(item) + " of the module");
      return;
    }
  }
  Panel& panel = Active();
  HANDLE plugin = module_.exports.OpenPlugin(openFrom, item);
  // Both INVALID_HANDLE_VALUE and null count as failure; the report tells the two apart.
  bool opened = plugin != INVALID_HANDLE_VALUE && plugin != nullptr;
  front_.Report({"call", "OpenPlugin", kSideNames[active_], OpenFromName(openFrom), std::to_string(item),
             opened ? "=handle" : plugin ? "=INVALID_HANDLE_VALUE" : "=NULL"});
  if (!opened) return;
  // A find-list opening is handed an empty list, with count 0.
  if (openFrom == OPEN_FINDLIST) {
    ItemList found;
    int result = module_.exports.SetFindList(plugin, found.Records(), 0);
    front_.Report({"call", "SetFindList", kSideNames[active_], "0", Result(result)});
  }
  // The old plug-in is closed only after the new one opened, so a failed opening leaves the panel
  // as it was.
  if (panel.IsPlugin()) {
    module_.exports.ClosePlugin(panel.plugin);
    front_.Report({"call", "ClosePlugin", kSideNames[active_]});
  }
  // The file view mode is saved only when the panel was a file panel. A plug-in that replaces
  // another therefore keeps the mode that ClosePlugin will restore.
  if (!panel.IsPlugin()) panel.fileViewMode = panel.viewMode;
  panel.kind = PanelKind::Plugin;
  panel.plugin = plugin;
  panel.Forget(false);
  panel.cursor = 0;
  panel.pendingClose.reset();
  ReadPluginView(panel);
  // startPanelMode is a character, and only '0' to '9' change the mode: '4' gives view mode 4.
  int start = panel.view.startPanelMode;
  if (start >= '0' && start <= '9') panel.viewMode = start - '0';
  Update(panel, false);
  Redraw(panel);
}

// Puts back the view mode saved by Open, then shows `folder` as a file panel.
void Host::ClosePlugin(Panel& panel, const std::string& folder) {
  module_.exports.ClosePlugin(panel.plugin);
  front_.Report({"call", "ClosePlugin", kSideNames[SideOf(panel)]});
  panel.kind = PanelKind::File;
  panel.plugin = nullptr;
  panel.viewMode = panel.fileViewMode;
  panel.pendingClose.reset();
  ShowFileFolder(panel, folder);
}

void Host::ShowFileFolder(Panel& panel, const std::string& folder) {
  panel.dir = folder;
  panel.cursor = 0;
  ReadFolder(panel, false);
  // The process current directory follows only the active panel, so showing a folder in the
  // passive panel leaves it unchanged.
  if (SideOf(panel) == active_) SetCurrentDirectoryA(panel.dir.c_str());
  Redraw(panel);
}

void Host::ClosePanel() {
  if (!Active().IsPlugin()) {
    front_.Problem("close: the active panel is no plug-in panel");
    return;
  }
  // Open never changes panel.dir, so closing returns to the folder the file panel showed before
  // the plug-in.
  ClosePlugin(Active(), Active().dir);
}

// Runs after a step. It reports every screen saved and not restored, then carries out each close
// the module asked for. A requested folder that is empty or not a folder falls back to panel.dir.
void Host::Settle() {
  for (int screen : savedScreens_)
    front_.Problem("screen " + std::to_string(screen) + " saved and never restored");
  savedScreens_.clear();
  for (Panel& panel : panels_) {
    if (!panel.pendingClose) continue;
    std::string folder = *panel.pendingClose;
    if (folder.empty() || !IsFolder(folder)) folder = panel.dir;
    // The close runs only while the panel still holds a plug-in, but the request is dropped either
    // way.
    if (panel.IsPlugin()) ClosePlugin(panel, folder);
    panel.pendingClose.reset();
  }
}

bool Host::MoveCursor(const std::string& name) {
  // Names are given in UTF-8 and the panel holds OEM text, so the name is converted before the
  // lookup.
  int position = Active().Find(Utf8ToOemText(name));
  if (position < 0) {
    front_.Problem("no item named " + name);
    return false;
  }
  Active().cursor = position;
  return true;
}

bool Host::Select(const std::string& name, bool selected) {
  Panel& panel = Active();
  // "*" selects or clears every item. Otherwise a name that Find cannot locate makes Select fail,
  // which is reported as a problem.
  if (name == "*") {
    panel.SelectAll(selected);
    return true;
  }
  if (!panel.Select(panel.Find(Utf8ToOemText(name)), selected)) {
    front_.Problem("no item named " + name + " to select");
    return false;
  }
  return true;
}

// A plug-in panel gets the key first. A nonzero result, or a close the module asked for during the
// call, means the key is used up; otherwise the host handles it.
void Host::PressKey(const KeyPress& key) {
  Panel& panel = Active();
  if (panel.IsPlugin()) {
    int result = module_.exports.ProcessKey(panel.plugin, key.code, key.state);
    front_.Report({"call", "ProcessKey", kSideNames[active_], KeyName(key), Hex(key.code),
               std::to_string(key.state), Result(result)});
    if (result || panel.pendingClose) return;
  }
  HostKey(key);
}

bool Host::HostKey(const KeyPress& key) {
  Panel& panel = Active();
  // Ctrl with a digit sets that view mode. Any other key with a modifier has no host action and
  // returns false.
  if (key.state == PKF_CONTROL && key.code >= '0' && key.code <= '9') {
    SetViewMode(panel, key.code - '0');
    return true;
  }
  if (key.state != 0) return false;
  switch (key.code) {
    case kKeyEnter: Enter(panel); return true;
    case kKeyTab:
      active_ = 1 - active_;
      front_.Report({"active", kSideNames[active_]});
      // The current directory follows the newly active panel only when it is a file panel.
      if (!Active().IsPlugin()) SetCurrentDirectoryA(Active().dir.c_str());
      return true;
    case kKeyUp: panel.CursorUp(); return true;
    case kKeyDown: panel.CursorDown(); return true;
    case kKeyHome: panel.CursorHome(); return true;
    case kKeyEnd: panel.CursorEnd(); return true;
    // The page keys move the cursor one row at a time, pageRows_ times, so the panel's own limits
    // at the ends apply.
    case kKeyPageUp:
      for (int i = 0; i < pageRows_; ++i) panel.CursorUp();
      return true;
    case kKeyPageDown:
      for (int i = 0; i < pageRows_; ++i) panel.CursorDown();
      return true;
    case kKeyInsert: panel.ToggleAndDown(); return true;
    case kKeyF3: ViewOrEdit(false); return true;
    case kKeyF4: ViewOrEdit(true); return true;
    case kKeyF5: CopyOrMove(false); return true;
    case kKeyF6: CopyOrMove(true); return true;
  }
  return false;
}

// Acts only on a folder under the cursor. In a file panel ".." goes to the parent, and targets of
// MAX_PATH characters or more are refused.
void Host::Enter(Panel& panel) {
  if (!panel.HasCurrent() || !panel.items.IsFolder(panel.cursor)) return;
  bool dots = panel.items.IsDots(panel.cursor);
  if (!panel.IsPlugin()) {
    std::string target = dots ? ParentFolder(panel.dir) : JoinPath(panel.dir, panel.items.Name(panel.cursor));
    if (target.size() >= MAX_PATH) {
      front_.Problem("folder name too long: " + Utf8(target));
      return;
    }
    ShowFileFolder(panel, target);
    return;
  }
  // ".." at the plug-in's root, where curDir is empty, leaves the plug-in for the folder kept in
  // panel.dir.
  if (dots && panel.view.curDir.empty()) {
    ClosePlugin(panel, panel.dir);
    return;
  }
  std::string name = dots ? std::string("..") : panel.items.Name(panel.cursor);
  int result = module_.exports.SetDirectory(panel.plugin, name.c_str(), 0);
  front_.Report({"call", "SetDirectory", kSideNames[SideOf(panel)], Utf8(name), "0", Result(result)});
  // A refused SetDirectory leaves the cursor and the listing untouched.
  if (!result) return;
  panel.cursor = 0;
  Update(panel, false);
  Redraw(panel);
}

void Host::SetViewMode(Panel& panel, int mode) {
  panel.viewMode = mode;
  if (panel.IsPlugin()) {
    // The module is told the column types of the new mode. Its result is only reported and the
    // mode changes regardless.
    std::string types = LayoutOf(&panel.view, mode).types;
    int result = module_.exports.ProcessEvent(panel.plugin, FE_CHANGEVIEWMODE, types.data());
    front_.Report({"call", "ProcessEvent", kSideNames[SideOf(panel)], "FE_CHANGEVIEWMODE", types,
               Result(result)});
  }
  Redraw(panel);
}

// Returns true for any plug-in panel, even when SetDirectory refuses; the listing is reread only
// when it accepts.
bool Host::ChangeFolder(const std::string& path) {
  Panel& panel = Active();
  std::string oem = Utf8ToOemText(path);
  if (panel.IsPlugin()) {
    int result = module_.exports.SetDirectory(panel.plugin, oem.c_str(), 0);
    front_.Report({"call", "SetDirectory", kSideNames[active_], Utf8(oem), "0", Result(result)});
    if (result) {
      panel.cursor = 0;
      Update(panel, false);
      Redraw(panel);
    }
    return true;
  }
  // A path with a drive letter is taken as it stands; any other path is joined to the panel's
  // folder.
  std::string target = oem.size() >= 2 && oem[1] == ':' ? oem : JoinPath(panel.dir, oem);
  while (target.size() > 3 && target.back() == '\\') target.pop_back();
  if (target.size() == 2) target += '\\';
  if (target.size() >= MAX_PATH || !IsFolder(target)) {
    front_.Problem("no such folder: " + path);
    return false;
  }
  ShowFileFolder(panel, target);
  return true;
}

// Works on the items that Chosen returns and does nothing when there are none. Both panels are
// reread and redrawn after any transfer.
void Host::CopyOrMove(bool move) {
  Panel& source = Active();
  Panel& target = Other();
  std::vector<int> chosen = source.Chosen();
  if (chosen.empty()) return;
  // A copy of its own: the module may reread the panels while it works.
  ItemList block;
  block.Reserve(chosen.size());
  std::vector<std::string> names;
  for (int position : chosen) {
    block.AddCopy(source.items.Record(position));
    names.push_back(Utf8(source.items.Name(position)));
  }
  const char* side = kSideNames[active_];
  int result = 0;
  if (source.IsPlugin() && target.IsPlugin()) {
    front_.Problem("copying between two plug-in panels is not supported");
    return;
  }
  if (source.IsPlugin()) {
    // GetFiles takes a writable buffer, so the target folder is copied into MAX_PATH bytes. A
    // folder name that leaves no room for the terminator is refused.
    char destination[MAX_PATH];
    if (target.dir.size() >= sizeof destination) {
      front_.Problem("destination too long: " + Utf8(target.dir));
      return;
    }
    std::memcpy(destination, target.dir.c_str(), target.dir.size() + 1);
    result = module_.exports.GetFiles(source.plugin, block.Records(), block.Count(), move ? 1 : 0,
                                      destination, 0);
    std::vector<std::string> fields = {"call", "GetFiles", side, move ? "1" : "0", Utf8(target.dir), "0"};
    fields.insert(fields.end(), names.begin(), names.end());
    fields.push_back(Result(result));
    front_.Report(fields);
  } else if (target.IsPlugin()) {
    // The source folder becomes the process current directory before PutFiles is called.
    SetCurrentDirectoryA(source.dir.c_str());
    result = module_.exports.PutFiles(target.plugin, block.Records(), block.Count(), move ? 1 : 0, 0);
    std::vector<std::string> fields = {"call", "PutFiles", kSideNames[1 - active_], move ? "1" : "0", "0"};
    fields.insert(fields.end(), names.begin(), names.end());
    fields.push_back(Result(result));
    front_.Report(fields);
  } else {
    // Starts at 1 for two file panels, so the selection is cleared even when some items are
    // skipped or fail.
    result = 1;
    for (int position : chosen) {
      std::string name = source.items.Name(position);
      std::string from = JoinPath(source.dir, name), to = JoinPath(target.dir, name);
      if (source.items.IsFolder(position) || from.size() >= MAX_PATH || to.size() >= MAX_PATH) {
        front_.Problem("the host copies only files between file panels: " + Utf8(from));
        continue;
      }
      BOOL done = move ? MoveFileA(from.c_str(), to.c_str()) : CopyFileA(from.c_str(), to.c_str(), FALSE);
      front_.Report({move ? "hostmove" : "hostcopy", Utf8(from), Utf8(to), Result(done ? 1 : 0)});
    }
  }
  if (result == 1) source.ClearSelection();
  Update(source, true);
  Update(target, true);
  Redraw(source);
  Redraw(target);
}

void Host::ViewOrEdit(bool edit) {
  Panel& panel = Active();
  if (!panel.HasCurrent() || panel.items.IsFolder(panel.cursor)) return;
  int position = panel.cursor;
  // A file panel, or a plug-in that sets OPIF_REALNAMES, is opened by name with no copy. For the
  // plug-in the name is used as it stands.
  if (!panel.IsPlugin() || (panel.view.flags & OPIF_REALNAMES)) {
    std::string name = panel.items.Name(position);
    OpenHostFile(edit, panel.IsPlugin() ? name : JoinPath(panel.dir, name));
    return;
  }
  // CreateDirectoryA fails when the root already exists, so madeRoot is true only when this call
  // made it.
  bool madeRoot = CreateDirectoryA(kTempRoot, nullptr) != 0;
  // Each fetch gets a folder of its own: FarHost1, then FarHost2 and so on.
  std::string folder = JoinPath(kTempRoot, "FarHost" + std::to_string(++tempFolders_));
  CreateDirectoryA(folder.c_str(), nullptr);
  char destination[MAX_PATH];
  std::memcpy(destination, folder.c_str(), folder.size() + 1);
  ItemList block;
  block.AddCopy(panel.items.Record(position));
  std::string name = panel.items.Name(position), shown = panel.items.ShownName(position);
  int opMode = edit ? OPM_EDIT : OPM_VIEW;
  int result = module_.exports.GetFiles(panel.plugin, block.Records(), 1, 0, destination, opMode);
  front_.Report({"call", "GetFiles", kSideNames[active_], "0", Utf8(folder), std::to_string(opMode),
             Utf8(name), Result(result)});
  // The copy is looked for under its shown name in the buffer, which the module may have changed.
  // strnlen keeps the read within the buffer.
  std::string copy = JoinPath(std::string(destination, strnlen(destination, sizeof destination)), shown);
  if (result) OpenHostFile(edit, copy);
  // The copy and its folder are removed even when GetFiles failed.
  DeleteFileA(copy.c_str());
  RemoveDirectoryA(folder.c_str());
  if (madeRoot) RemoveDirectoryA(kTempRoot);
}

// Hands the front end both the OEM path and its UTF-8 form. `exists` is true when the path's
// attributes can be read.
void Host::OpenHostFile(bool edit, const std::string& path) {
  FileRequest request;
  request.origin = FileRequest::Host;
  request.oemFile = path;
  request.file = Utf8(path);
  request.exists = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (edit) front_.OpenEditor(request);
  else front_.OpenViewer(request);
}

void Host::Configure(int item) {
  int result = module_.exports.Configure(item);
  front_.Report({"call", "Configure", std::to_string(item), Result(result)});
}

// Switches sides by pressing Tab through PressKey, so a plug-in panel sees the key first. If that
// plug-in handles Tab, the side does not change.
void Host::Activate(int side) {
  if (side == active_ || side < 0 || side > 1) return;
  PressKey(KeyPress{kKeyTab, 0});
}

void Host::ChooseDrive(int side, const std::string& drive) {
  Activate(side);
  // Any plug-in is closed first, so the drive's root always opens in a file panel.
  if (Active().IsPlugin()) ClosePlugin(Active(), Active().dir);
  ChangeFolder(drive + "\\");
}

// Lists each letter from A to Z that has a root, paired with its kind, as in ("C:", "fixed"). A
// type value of 7 or more is shown as "unknown".
std::vector<std::pair<std::string, std::string>> Host::ReadDrives() const {
  static const char* const kKinds[] = {"unknown", "none", "removable", "fixed", "remote", "cdrom", "ramdisk"};
  std::vector<std::pair<std::string, std::string>> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root = std::string(1, letter) + ":\\";
    UINT type = GetDriveTypeA(root.c_str());
    if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) continue;
    drives.push_back({root.substr(0, 2), type < 7 ? kKinds[type] : "unknown"});
  }
  return drives;
}
