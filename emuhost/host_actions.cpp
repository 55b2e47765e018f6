// What the user does: menus, opening and closing the plug-in panel, keys,
// folders, copying and moving between the panels, configuration.
#include <cstring>

#include "emuhost/host.h"
#include "emuhost/text_codec.h"

namespace {

// Names used in the records; an unknown source becomes "?".
const char* OpenFromName(int openFrom) {
  switch (openFrom) {
    case OPEN_DISKMENU: return "OPEN_DISKMENU";
    case OPEN_PLUGINSMENU: return "OPEN_PLUGINSMENU";
    case OPEN_FINDLIST: return "OPEN_FINDLIST";
    case OPEN_SHORTCUT: return "OPEN_SHORTCUT";
  }
  return "?";
}

std::string Result(int value) { return "=" + std::to_string(value); }

// True only for an existing folder, false for files and for missing paths.
bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const char* const kTempRoot = "C:\\TEMP";

}  // namespace

// The module's menus are read anew on each call; a "menu" line with the count is followed by one
// "menuitem" line per string.
void Host::ShowMenu(const std::string& which) {
  PluginInfo info{};
  info.StructSize = sizeof info;
  module_.exports.GetPluginInfo(&info);
  const char* const* strings = nullptr;
  int count = 0;
  if (which == "disks") strings = info.DiskMenuStrings, count = info.DiskMenuStringsNumber;
  else if (which == "plugins") strings = info.PluginMenuStrings, count = info.PluginMenuStringsNumber;
  else if (which == "config") strings = info.PluginConfigStrings, count = info.PluginConfigStringsNumber;
  else {
    out_.Error("menu: expected disks, plugins or config");
    return;
  }
  // A null string array counts as an empty menu, so the loop never reads through it.
  if (!strings) count = 0;
  out_.Line({"menu", which, std::to_string(count)});
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> fields = {"menuitem", std::to_string(i)};
    if (which == "disks")
      fields.push_back(info.DiskMenuNumbers ? std::to_string(info.DiskMenuNumbers[i]) : "-");
    fields.push_back(Utf8(strings[i] ? strings[i] : ""));
    out_.Line(fields);
  }
}

// Only the disk and plug-in menus have their item checked against the module's count; a find list
// or shortcut item goes to OpenPlugin unchecked.
void Host::Open(int openFrom, int item) {
  if (openFrom == OPEN_DISKMENU || openFrom == OPEN_PLUGINSMENU) {
    PluginInfo info{};
    info.StructSize = sizeof info;
    module_.exports.GetPluginInfo(&info);
    int count = openFrom == OPEN_DISKMENU ? info.DiskMenuStringsNumber : info.PluginMenuStringsNumber;
    if (item < 0 || item >= count) {
      out_.Error(std::string(openFrom == OPEN_DISKMENU ? "disks" : "plug-ins") +
                 " menu has no entry " + std::to_string(item) + " of the module");
      return;
    }
  }
  Panel& panel = Active();
  HANDLE plugin = module_.exports.OpenPlugin(openFrom, item);
  // Both INVALID_HANDLE_VALUE and null count as failure, and the record tells which one it was.
  bool opened = plugin != INVALID_HANDLE_VALUE && plugin != nullptr;
  out_.Line({"call", "OpenPlugin", kSideNames[active_], OpenFromName(openFrom), std::to_string(item),
             opened ? "=handle" : plugin ? "=INVALID_HANDLE_VALUE" : "=NULL"});
  if (!opened) return;
  if (openFrom == OPEN_FINDLIST) {
    ItemBlock found;
    // An empty find list: zero items.
    int result = module_.exports.SetFindList(plugin, found.Data(), 0);
    out_.Line({"call", "SetFindList", kSideNames[active_], "0", Result(result)});
  }
  // The new panel is opened before the one already open on this side is closed, so for a moment
  // the module holds both handles.
  if (panel.IsPlugin()) {
    module_.exports.ClosePlugin(panel.plugin);
    out_.Line({"call", "ClosePlugin", kSideNames[active_]});
  }
  // The file view mode is saved only when leaving a file panel, so opening over a plug-in panel
  // keeps the mode saved first.
  if (!panel.IsPlugin()) panel.fileViewMode = panel.viewMode;
  panel.kind = PanelKind::Plugin;
  panel.plugin = plugin;
  panel.items.clear();
  panel.cursor = 0;
  panel.pendingClose.reset();
  ReadPluginView(panel);
  int start = panel.view.startPanelMode;
  // The start mode is a character: '3' sets mode 3, and any other value keeps the current mode.
  if (start >= '0' && start <= '9') panel.viewMode = start - '0';
  Update(panel, false);
  Redraw(panel);
}

void Host::ClosePlugin(Panel& panel, const std::string& folder) {
  module_.exports.ClosePlugin(panel.plugin);
  out_.Line({"call", "ClosePlugin", kSideNames[SideOf(panel)]});
  panel.kind = PanelKind::File;
  panel.plugin = nullptr;
  // Going back to a file panel restores the view mode saved when the plug-in panel opened.
  panel.viewMode = panel.fileViewMode;
  panel.pendingClose.reset();
  ShowFileFolder(panel, folder);
}

void Host::ShowFileFolder(Panel& panel, const std::string& folder) {
  panel.dir = folder;
  panel.cursor = 0;
  ReadFolder(panel, false);
  // The process's current directory follows only the active panel.
  if (SideOf(panel) == active_) SetCurrentDirectoryA(panel.dir.c_str());
  Redraw(panel);
}

void Host::ClosePanel() {
  if (!Active().IsPlugin()) {
    out_.Error("close: the active panel is no plug-in panel");
    return;
  }
  // panel.dir is never changed while the plug-in panel is open, so this returns to the folder
  // shown before it.
  ClosePlugin(Active(), Active().dir);
}

void Host::Settle() {
  for (Panel& panel : panels_) {
    if (!panel.pendingClose) continue;
    std::string folder = *panel.pendingClose;
    // An empty or missing folder falls back to panel.dir; the request is cleared even when the
    // panel is no longer a plug-in panel.
    if (folder.empty() || !IsFolder(folder)) folder = panel.dir;
    if (panel.IsPlugin()) ClosePlugin(panel, folder);
    panel.pendingClose.reset();
  }
}

bool Host::MoveCursor(const std::string& name) {
  // Names are stored as OEM text, so the UTF-8 name is converted before the search.
  int position = Active().Find(Utf8ToOemText(name));
  if (position < 0) {
    out_.Error("no item named " + name);
    return false;
  }
  Active().cursor = position;
  return true;
}

bool Host::Select(const std::string& name, bool selected) {
  Panel& panel = Active();
  if (name == "*") {
    // "*" never selects the dots entry; deselecting clears every item.
    for (HostItem& item : panel.items) item.selected = selected && !item.dots;
    return true;
  }
  int position = panel.Find(Utf8ToOemText(name));
  if (position < 0 || panel.items[position].dots) {
    out_.Error("no item named " + name + " to select");
    return false;
  }
  panel.items[position].selected = selected;
  return true;
}

void Host::PressKey(const KeyPress& key) {
  Panel& panel = Active();
  if (panel.IsPlugin()) {
    int result = module_.exports.ProcessKey(panel.plugin, key.code, key.state);
    out_.Line({"call", "ProcessKey", kSideNames[active_], KeyName(key), Hex(key.code),
               std::to_string(key.state), Result(result)});
    // If the module handled the key or asked to close the panel, the host does nothing with it.
    if (result || panel.pendingClose) return;
  }
  HostKey(key);
}

bool Host::HostKey(const KeyPress& key) {
  Panel& panel = Active();
  // last is -1 for an empty list: Down then never moves, and End puts the cursor at 0.
  int last = (int)panel.items.size() - 1;
  // Ctrl plus a digit sets the view mode; every other key with modifiers is refused.
  if (key.state == PKF_CONTROL && key.code >= '0' && key.code <= '9') {
    SetViewMode(panel, key.code - '0');
    return true;
  }
  if (key.state != 0) return false;
  switch (key.code) {
    case kKeyEnter: Enter(panel); return true;
    case kKeyTab:
      active_ = 1 - active_;
      out_.Line({"active", kSideNames[active_]});
      if (!Active().IsPlugin()) SetCurrentDirectoryA(Active().dir.c_str());
      return true;
    case kKeyUp: if (panel.cursor > 0) --panel.cursor; return true;
    case kKeyDown: if (panel.cursor < last) ++panel.cursor; return true;
    case kKeyHome: panel.cursor = 0; return true;
    case kKeyEnd: panel.cursor = last < 0 ? 0 : last; return true;
    case kKeyInsert:
      // Insert toggles the current item's selection, never the dots entry's, then moves down one.
      if (panel.Current() && !panel.Current()->dots) panel.items[panel.cursor].selected ^= true;
      if (panel.cursor < last) ++panel.cursor;
      return true;
    case kKeyF3: ViewOrEdit(false); return true;
    case kKeyF4: ViewOrEdit(true); return true;
    case kKeyF5: CopyOrMove(false); return true;
    case kKeyF6: CopyOrMove(true); return true;
  }
  return false;
}

void Host::Enter(Panel& panel) {
  const HostItem* item = panel.Current();
  if (!item || !item->IsFolder()) return;
  if (!panel.IsPlugin()) {
    // The dots entry leads to the parent folder; any other folder is joined to the current one.
    std::string target = item->dots ? ParentFolder(panel.dir) : JoinPath(panel.dir, item->Name());
    if (target.size() >= MAX_PATH) {
      out_.Error("folder name too long: " + Utf8(target));
      return;
    }
    ShowFileFolder(panel, target);
    return;
  }
  // The dots entry at the module's top folder, where curDir is empty, leaves the plug-in panel.
  if (item->dots && panel.view.curDir.empty()) {
    ClosePlugin(panel, panel.dir);
    return;
  }
  std::string name = item->dots ? std::string("..") : item->Name();
  int result = module_.exports.SetDirectory(panel.plugin, name.c_str(), 0);
  out_.Line({"call", "SetDirectory", kSideNames[SideOf(panel)], Utf8(name), "0", Result(result)});
  // On refusal the cursor and items stay as they were.
  if (!result) return;
  panel.cursor = 0;
  Update(panel, false);
  Redraw(panel);
}

void Host::SetViewMode(Panel& panel, int mode) {
  panel.viewMode = mode;
  if (panel.IsPlugin()) {
    // The column types of the new mode go to the module as the event's parameter.
    std::string types = LayoutOf(&panel.view, mode).types;
    int result = module_.exports.ProcessEvent(panel.plugin, FE_CHANGEVIEWMODE, types.data());
    out_.Line({"call", "ProcessEvent", kSideNames[SideOf(panel)], "FE_CHANGEVIEWMODE", types,
               Result(result)});
  }
  Redraw(panel);
}

bool Host::ChangeFolder(const std::string& path) {
  Panel& panel = Active();
  std::string oem = Utf8ToOemText(path);
  if (panel.IsPlugin()) {
    int result = module_.exports.SetDirectory(panel.plugin, oem.c_str(), 0);
    out_.Line({"call", "SetDirectory", kSideNames[active_], Utf8(oem), "0", Result(result)});
    if (result) {
      panel.cursor = 0;
      Update(panel, false);
      Redraw(panel);
    }
    // The module's refusal is only recorded; true is returned either way.
    return true;
  }
  // A path with a drive letter is taken as it is, any other is joined to the current folder;
  // "D:\\games\\\\" becomes "D:\\games", and "D:" becomes "D:\\".
  std::string target = oem.size() >= 2 && oem[1] == ':' ? oem : JoinPath(panel.dir, oem);
  while (target.size() > 3 && target.back() == '\\') target.pop_back();
  if (target.size() == 2) target += '\\';
  if (target.size() >= MAX_PATH || !IsFolder(target)) {
    out_.Error("no such folder: " + path);
    return false;
  }
  ShowFileFolder(panel, target);
  return true;
}

void Host::CopyOrMove(bool move) {
  Panel& source = Active();
  Panel& target = Other();
  std::vector<const HostItem*> chosen = source.Chosen();
  // With nothing chosen, nothing happens and nothing is recorded.
  if (chosen.empty()) return;
  ItemBlock block;
  std::vector<std::string> names;
  for (const HostItem* item : chosen) {
    block.Add(*item);
    names.push_back(Utf8(item->Name()));
  }
  const char* side = kSideNames[active_];
  int result = 0;
  if (source.IsPlugin() && target.IsPlugin()) {
    out_.Error("copying between two plug-in panels is not supported");
    return;
  }
  if (source.IsPlugin()) {
    // GetFiles takes a writable destination, so the target folder is copied into a MAX_PATH
    // buffer.
    char destination[MAX_PATH];
    if (target.dir.size() >= sizeof destination) {
      out_.Error("destination too long: " + Utf8(target.dir));
      return;
    }
    std::memcpy(destination, target.dir.c_str(), target.dir.size() + 1);
    result = module_.exports.GetFiles(source.plugin, block.Data(), block.Count(), move ? 1 : 0,
                                      destination, 0);
    std::vector<std::string> fields = {"call", "GetFiles", side, move ? "1" : "0", Utf8(target.dir), "0"};
    fields.insert(fields.end(), names.begin(), names.end());
    fields.push_back(Result(result));
    out_.Line(fields);
  } else if (target.IsPlugin()) {
    // The items carry bare names, so the source folder is made current before PutFiles.
    SetCurrentDirectoryA(source.dir.c_str());
    result = module_.exports.PutFiles(target.plugin, block.Data(), block.Count(), move ? 1 : 0, 0);
    std::vector<std::string> fields = {"call", "PutFiles", kSideNames[1 - active_], move ? "1" : "0", "0"};
    fields.insert(fields.end(), names.begin(), names.end());
    fields.push_back(Result(result));
    out_.Line(fields);
  } else {
    // Between two file panels the result stays 1 even when single copies fail, so the selection is
    // still cleared.
    result = 1;
    for (const HostItem* item : chosen) {
      std::string from = JoinPath(source.dir, item->Name()), to = JoinPath(target.dir, item->Name());
      if (item->IsFolder() || from.size() >= MAX_PATH || to.size() >= MAX_PATH) {
        out_.Error("the host copies only files between file panels: " + Utf8(from));
        continue;
      }
      // CopyFileA with FALSE overwrites an existing file of the same name.
      BOOL done = move ? MoveFileA(from.c_str(), to.c_str()) : CopyFileA(from.c_str(), to.c_str(), FALSE);
      out_.Line({move ? "hostmove" : "hostcopy", Utf8(from), Utf8(to), Result(done ? 1 : 0)});
    }
  }
  // The selection is cleared only when the operation reported 1.
  if (result == 1)
    for (HostItem& item : source.items) item.selected = false;
  // Both panels are read again with their selections kept, then both redrawn.
  Update(source, true);
  Update(target, true);
  Redraw(source);
  Redraw(target);
}

void Host::ViewOrEdit(bool edit) {
  Panel& panel = Active();
  const HostItem* item = panel.Current();
  if (!item || item->IsFolder()) return;
  const char* tag = edit ? "hosteditor" : "hostviewer";
  // A file panel, or a plug-in panel with real names, is viewed at its path directly; a plug-in
  // item's name is used as that path.
  if (!panel.IsPlugin() || (panel.view.flags & OPIF_REALNAMES)) {
    std::string path = panel.IsPlugin() ? item->Name() : JoinPath(panel.dir, item->Name());
    out_.Line({tag, Utf8(path), Result(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)});
    return;
  }
  // The root is removed at the end only if it was created here.
  bool madeRoot = CreateDirectoryA(kTempRoot, nullptr) != 0;
  // A new numbered folder per call, so a file left by an earlier call cannot clash.
  std::string folder = JoinPath(kTempRoot, "FarHost" + std::to_string(++tempFolders_));
  CreateDirectoryA(folder.c_str(), nullptr);
  char destination[MAX_PATH];
  std::memcpy(destination, folder.c_str(), folder.size() + 1);
  ItemBlock block;
  block.Add(*item);
  std::string name = item->Name(), shown = item->ShownName();
  int opMode = edit ? OPM_EDIT : OPM_VIEW;
  int result = module_.exports.GetFiles(panel.plugin, block.Data(), 1, 0, destination, opMode);
  out_.Line({"call", "GetFiles", kSideNames[active_], "0", Utf8(folder), std::to_string(opMode),
             Utf8(name), Result(result)});
  // The path is built from the destination after GetFiles, which may have written to it, and uses
  // the shown name.
  std::string copy = JoinPath(std::string(destination, strnlen(destination, sizeof destination)), shown);
  if (result) {
    DWORD attributes = GetFileAttributesA(copy.c_str());
    out_.Line({tag, Utf8(copy), Result(attributes != INVALID_FILE_ATTRIBUTES)});
  }
  // The copy and the folder are removed whatever GetFiles returned.
  DeleteFileA(copy.c_str());
  RemoveDirectoryA(folder.c_str());
  if (madeRoot) RemoveDirectoryA(kTempRoot);
}

void Host::Configure(int item) {
  // Only the result is recorded; the panels are neither read nor redrawn.
  int result = module_.exports.Configure(item);
  out_.Line({"call", "Configure", std::to_string(item), Result(result)});
}
