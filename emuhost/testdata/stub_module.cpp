// A panel module for testing the host: fixed items, and on chosen keys a
// call of each host service, so that every service record can be checked
// without the real module. Built twice: complete, and without ProcessKey.
//
// Keys (no modifiers): F2 message with buttons then a notice; F3 viewer;
// F4 editor between SaveScreen and RestoreScreen; F7 dialog, then a notice
// of what came back; F8 PanelInfo of both panels as a notice; F9 update and
// redraw of both panels; F10 close the panel; F11 error message; F12 two
// screens saved, the first restored twice and the second never. Inside its
// folder the stub leaves F3 and F4 to the host.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "farapi/far_plugin.h"

// Marks each export as C-linked and visible from the shared object, so the host can find it by its
// plain name.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Copy of the startup record made by SetStartupInfo. Every service call below goes through it, so
// SetStartupInfo must run before any other export uses a service.
PluginStartupInfo g_info;

// One per open panel, and its address is the panel handle. The title, modes and key bar live here
// because GetOpenPluginInfo hands the host pointers into them, and those pointers must stay valid
// until ClosePlugin deletes the panel.
struct StubPanel {
  bool inFolder = false;
  // Ten slots, matching the PanelModesNumber reported to the host; only slot 6 is filled and the
  // rest stay zero.
  PanelMode modes[10] = {};
  KeyBarTitles keyBar = {};
  std::string title;
};

// Returns the text of this module's message with the given number; GetPluginInfo uses numbers 0, 1
// and 2.
const char* Msg(int number) { return g_info.GetMsg(g_info.ModuleNumber, number); }

// The pointers refer into `lines`, so they stay valid for the whole Message call. With no flags
// and zero buttons, the host gets plain lines of text.
void Notice(const std::vector<std::string>& lines) {
  std::vector<const char*> items;
  for (const std::string& line : lines) items.push_back(line.c_str());
  g_info.Message(g_info.ModuleNumber, 0, nullptr, items.data(), (int)items.size(), 0);
}

// Zeroing first leaves every unset pointer null and every time zero. snprintf cuts a long name to
// fit the buffer and always ends it with a zero byte.
PluginPanelItem Item(const char* name, DWORD size, DWORD attributes) {
  PluginPanelItem item;
  std::memset(&item, 0, sizeof item);
  std::snprintf(item.FindData.cFileName, sizeof item.FindData.cFileName, "%s", name);
  item.FindData.nFileSizeLow = size;
  item.FindData.dwFileAttributes = attributes;
  return item;
}

// Static so that the pointer stored in the first item stays valid after GetFindData returns.
char* g_columns[2] = {(char*)"D1", nullptr};
// Titles for the two columns of mode 6, whose ColumnTypes is "N,C0".
const char* g_titles[2] = {"Name", "Where"};

// Only ProcessKey calls this, so the build without ProcessKey would otherwise warn about an unused
// function.
[[maybe_unused]] void ShowDialog() {
  FarDialogItem items[6];
  std::memset(items, 0, sizeof items);
  int types[6] = {DI_DOUBLEBOX, DI_EDIT, DI_FIXEDIT, DI_CHECKBOX, DI_BUTTON, DI_BUTTON};
  const char* texts[6] = {"Stub dialog", "start", "1", "Check", "OK", "Cancel"};
  for (int i = 0; i < 6; ++i) {
    items[i].Type = types[i];
    items[i].X1 = 5;
    // Puts each item on its own row, at Y 1 to 6.
    items[i].Y1 = i + 1;
    std::strcpy(items[i].Data, texts[i]);
  }
  items[2].X2 = 5;
  items[4].DefaultButton = 1;
  items[4].Flags = DIF_CENTERGROUP;
  // After the call, the texts of items 1 and 2 and the checkbox state of item 3 are read back and
  // shown together with the returned value.
  int result = g_info.Dialog(g_info.ModuleNumber, -1, -1, 40, 8, "StubHelp", items, 6);
  Notice({"Result", std::to_string(result), items[1].Data, items[2].Data,
          std::to_string(items[3].Selected)});
}

// Control fills both records; its results are not checked.
[[maybe_unused]] void ShowPanelInfo(HANDLE plugin) {
  PanelInfo own, other;
  g_info.Control(plugin, FCTL_GETPANELINFO, &own);
  g_info.Control(plugin, FCTL_GETANOTHERPANELINFO, &other);
  std::vector<std::string> lines = {"PanelInfo",
                                    "items " + std::to_string(own.ItemsNumber),
                                    "selected " + std::to_string(own.SelectedItemsNumber)};
  // Lists only the selected names, up to SelectedItemsNumber of them.
  for (int i = 0; i < own.SelectedItemsNumber; ++i) lines.push_back(own.SelectedItems[i].FindData.cFileName);
  lines.push_back("current " + std::to_string(own.CurrentItem));
  lines.push_back("mode " + std::to_string(own.ViewMode) + " " + own.ColumnTypes);
  lines.push_back(std::string("curdir ") + own.CurDir);
  lines.push_back("plugin " + std::to_string(own.Plugin) + " focus " + std::to_string(own.Focus));
  lines.push_back(std::string("other ") + other.CurDir + " plugin " + std::to_string(other.Plugin));
  Notice(lines);
}

}  // namespace

STUB_EXPORT void FARAPI SetStartupInfo(const PluginStartupInfo* info) { g_info = *info; }

// The arrays are static because the host reads them after this call returns; their strings are
// fetched again on each call.
STUB_EXPORT void FARAPI GetPluginInfo(PluginInfo* info) {
  static const char* disks[1];
  // Paired with disks[0] as its disk-menu number.
  static int digits[1] = {7};
  static const char* plugins[1];
  static const char* config[1];
  disks[0] = Msg(1);
  plugins[0] = Msg(0);
  config[0] = Msg(2);
  info->StructSize = sizeof *info;
  info->DiskMenuStrings = disks;
  info->DiskMenuNumbers = digits;
  info->DiskMenuStringsNumber = 1;
  info->PluginMenuStrings = plugins;
  info->PluginMenuStringsNumber = 1;
  info->PluginConfigStrings = config;
  info->PluginConfigStringsNumber = 1;
}

// Opening from the find list is refused by returning INVALID_HANDLE_VALUE; any other source gets a
// fresh panel at the top level.
STUB_EXPORT HANDLE FARAPI OpenPlugin(int openFrom, int) {
  if (openFrom == OPEN_FINDLIST) return INVALID_HANDLE_VALUE;
  return new StubPanel;
}

STUB_EXPORT void FARAPI ClosePlugin(HANDLE plugin) { delete static_cast<StubPanel*>(plugin); }

STUB_EXPORT void FARAPI ExitFAR() {}

// The title is kept in the panel so its c_str stays valid after the return, and it is rebuilt on
// each call so it follows inFolder.
STUB_EXPORT void FARAPI GetOpenPluginInfo(HANDLE plugin, OpenPluginInfo* info) {
  StubPanel* panel = static_cast<StubPanel*>(plugin);
  panel->title = panel->inFolder ? " Stub>C:\\Dir " : " Stub ";
  panel->modes[6].ColumnTypes = (char*)"N,C0";
  panel->modes[6].ColumnWidths = (char*)"0,10";
  panel->modes[6].ColumnTitles = (char**)g_titles;
  panel->keyBar.Titles[6] = (char*)"Ask";
  panel->keyBar.AltTitles[2] = (char*)"";
  info->StructSize = sizeof *info;
  info->Flags = OPIF_ADDDOTS | OPIF_SHOWNAMESONLY;
  // Matches the one folder name SetDirectory accepts, so the reported current folder agrees with
  // the item "C:\Dir".
  info->CurDir = panel->inFolder ? "C:\\Dir" : "";
  info->Format = Msg(0);
  info->PanelTitle = panel->title.c_str();
  info->PanelModesArray = panel->modes;
  info->PanelModesNumber = 10;
  // This is the character '3', not the number 3.
  info->StartPanelMode = '3';
  info->KeyBar = &panel->keyBar;
}

// Item names are full paths. The list is copied into a new[] array that the host hands back to
// FreeFindData, which frees it with delete[]. memcpy is enough because PluginPanelItem is a plain
// C record.
STUB_EXPORT int FARAPI GetFindData(HANDLE plugin, PluginPanelItem** items, int* count, int) {
  StubPanel* panel = static_cast<StubPanel*>(plugin);
  std::vector<PluginPanelItem> list;
  if (panel->inFolder) {
    list.push_back(Item("C:\\Dir\\inner.txt", 5, FILE_ATTRIBUTE_ARCHIVE));
  } else {
    list.push_back(Item("C:\\A\\one.txt", 10, FILE_ATTRIBUTE_ARCHIVE));
    list.back().CustomColumnData = g_columns;
    list.back().CustomColumnNumber = 2;
    list.push_back(Item("C:\\B\\\x9An\x8B.txt", 20, FILE_ATTRIBUTE_ARCHIVE));  // "Ünï.txt" in 437
    list.push_back(Item("C:\\Dir", 0, FILE_ATTRIBUTE_DIRECTORY));
  }
  *items = new PluginPanelItem[list.size()];
  std::memcpy(*items, list.data(), list.size() * sizeof(PluginPanelItem));
  *count = (int)list.size();
  return 1;
}

STUB_EXPORT void FARAPI FreeFindData(HANDLE, PluginPanelItem* items, int) { delete[] items; }

// Only two moves exist: into "C:\Dir" from the top, and ".." back out from inside. Anything else,
// such as ".." at the top, returns 0 and keeps the state.
STUB_EXPORT int FARAPI SetDirectory(HANDLE plugin, const char* dir, int) {
  StubPanel* panel = static_cast<StubPanel*>(plugin);
  if (!std::strcmp(dir, "..") && panel->inFolder) panel->inFolder = false;
  else if (!std::strcmp(dir, "C:\\Dir") && !panel->inFolder) panel->inFolder = true;
  else return 0;
  return 1;
}

STUB_EXPORT int FARAPI GetFiles(HANDLE, PluginPanelItem* items, int count, int, char* destPath, int opMode) {
  // Reports success without writing anything unless exactly one item is being viewed or edited.
  if (!(opMode & (OPM_VIEW | OPM_EDIT)) || count != 1) return 1;
  // The name keeps its backslash, so "C:\Dir\inner.txt" with destPath "D" gives "D\inner.txt".
  const char* name = std::strrchr(items[0].FindData.cFileName, '\\');
  std::string path = std::string(destPath) + name;
  FILE* file = OpenFileStream(path.c_str(), "wb");
  if (!file) return 0;
  std::fputs("stub\n", file);
  std::fclose(file);
  return 1;
}

STUB_EXPORT int FARAPI PutFiles(HANDLE, PluginPanelItem*, int, int, int) { return 1; }

STUB_EXPORT int FARAPI SetFindList(HANDLE, const PluginPanelItem*, int) { return 1; }

STUB_EXPORT int FARAPI ProcessEvent(HANDLE, int, void*) { return 0; }

#ifndef STUB_WITHOUT_PROCESSKEY
// Keys are compared with virtual-key codes. The header names 0x70 as VK_F1_KEY, so 0x71 is F2 and
// 0x7B is F12. Returning 1 claims the key; returning 0 leaves it to the host, as happens whenever
// a modifier is held.
STUB_EXPORT int FARAPI ProcessKey(HANDLE plugin, int key, unsigned int state) {
  if (state != 0) return 0;
  int n = g_info.ModuleNumber;
  // This check comes before the switch, so the F3 and F4 cases run only at the top level.
  if ((key == 0x72 || key == 0x73) && static_cast<StubPanel*>(plugin)->inFolder) return 0;
  switch (key) {
    case 0x71: {  // F2
      const char* question[] = {"Stub", "Proceed?", "Yes", "No"};
      int answer = g_info.Message(n, FMSG_WARNING, nullptr, question, 4, 2);
      Notice({"Stub", "answered " + std::to_string(answer)});
      return 1;
    }
    case 0x72:  // F3
      g_info.Viewer("C:\\stub.txt", "Stub view", 0, 0, -1, -1, 0);
      return 1;
    case 0x73: {  // F4
      // The saved screen brackets both the editor and the notice, so RestoreScreen is the last
      // service call that F4 makes.
      HANDLE screen = g_info.SaveScreen(0, 0, -1, -1);
      int result = g_info.Editor("C:\\stub.txt", "Stub edit", 0, 0, -1, -1, 0, 0, 0);
      Notice({"Stub", "edited " + std::to_string(result)});
      g_info.RestoreScreen(screen);
      return 1;
    }
    case 0x76: ShowDialog(); return 1;          // F7
    case 0x77: ShowPanelInfo(plugin); return 1; // F8
    case 0x78:                                  // F9
      g_info.Control(plugin, FCTL_UPDATEPANEL, (void*)1);
      g_info.Control(plugin, FCTL_REDRAWPANEL, nullptr);
      g_info.Control(plugin, FCTL_UPDATEANOTHERPANEL, nullptr);
      g_info.Control(plugin, FCTL_REDRAWANOTHERPANEL, nullptr);
      return 1;
    case 0x79:  // F10
      g_info.Control(plugin, FCTL_CLOSEPLUGIN, (void*)"C:\\");
      return 1;
    case 0x7B: {  // F12
      HANDLE first = g_info.SaveScreen(0, 0, -1, -1);
      g_info.SaveScreen(0, 0, 9, 9);
      g_info.RestoreScreen(first);
      g_info.RestoreScreen(first);
      return 1;
    }
    case 0x7A: {  // F11
      const char* failure[] = {"Stub", "Failed", "OK"};
      // The error code is set just before the error-type message, so the code that message reports
      // is this one.
      SetLastError(ERROR_ACCESS_DENIED);
      g_info.Message(n, FMSG_WARNING | FMSG_ERRORTYPE, nullptr, failure, 3, 1);
      return 1;
    }
  }
  return 0;
}
#endif

// Only item 0 is handled, which is the single configuration string offered by GetPluginInfo.
STUB_EXPORT int FARAPI Configure(int item) {
  if (item != 0) return 0;
  FarDialogItem items[3];
  std::memset(items, 0, sizeof items);
  items[0].Type = DI_EDIT;
  items[1].Type = DI_BUTTON;
  std::strcpy(items[1].Data, "OK");
  items[2].Type = DI_BUTTON;
  std::strcpy(items[2].Data, "Cancel");
  // Gives true only when Dialog returns 1, the index of the OK button; Cancel at index 2, or any
  // other value, gives false.
  return g_info.Dialog(g_info.ModuleNumber, -1, -1, 30, 6, nullptr, items, 3) == 1;
}
