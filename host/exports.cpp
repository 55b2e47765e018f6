// The host's entry points that concern the module's life: start-up, menus,
// opening and closing panels, configuration and exit. The listing, the
// navigation and the commands live with the panel.
#include "host/exports.h"

#include <new>

#include "host/far_services.h"
#include "host/recycled_panel.h"
#include "host/state.h"
#include "settings/startup.h"

namespace {

// Message numbers of the menu texts.
enum { kMsgPluginName = 16, kMsgDisksMenuEntry = 17 };

// Handed to the host by GetPluginInfo; static, since the host may keep the
// pointers after the call returns.
const char* DiskMenuStrings[1];
int DiskMenuNumbers[1];
const char* PluginMenuStrings[1];
const char* PluginConfigStrings[1];

RecycledPanel* Panel(HANDLE hPlugin) {
  if (hPlugin == INVALID_HANDLE_VALUE) return nullptr;
  return static_cast<RecycledPanel*>(hPlugin);
}

}  // namespace

void FARAPI SetStartupInfo(const PluginStartupInfo* info) { RunStartup(info); }

void FARAPI GetPluginInfo(PluginInfo* info) {
  if (!info) return;
  info->StructSize = sizeof(PluginInfo);
  info->Flags = 0;
  DiskMenuStrings[0] = GetMsg(kMsgDisksMenuEntry);
  DiskMenuNumbers[0] = Opt.DisksMenuDigit;
  info->DiskMenuStrings = DiskMenuStrings;
  info->DiskMenuNumbers = DiskMenuNumbers;
  info->DiskMenuStringsNumber = Opt.AddToDisksMenu ? 1 : 0;
  PluginMenuStrings[0] = GetMsg(kMsgPluginName);
  info->PluginMenuStrings = PluginMenuStrings;
  info->PluginMenuStringsNumber = 1;
  PluginConfigStrings[0] = GetMsg(kMsgPluginName);
  info->PluginConfigStrings = PluginConfigStrings;
  info->PluginConfigStringsNumber = 1;
  // No command-line prefix: CommandPrefix is left as the host gave it.
}

HANDLE FARAPI OpenPlugin(int openFrom, int /*item*/) {
  EmptyNavigation();
  if (StartDir[0] == '\0') {
    DWORD n = GetCurrentDirectoryA(kPathTextSize, StartDir);
    // A directory that does not fit is not kept half.
    if (n == 0 || n >= kPathTextSize) StartDir[0] = '\0';
  }
  // Never opened on a search result list.
  if (openFrom == OPEN_FINDLIST) return INVALID_HANDLE_VALUE;
  RecycledPanel* panel = new (std::nothrow) RecycledPanel();
  if (!panel) return INVALID_HANDLE_VALUE;
  return panel;
}

void FARAPI ClosePlugin(HANDLE hPlugin) {
  delete Panel(hPlugin);
  if (StartDir[0]) SetCurrentDirectoryA(StartDir);
  EmptyNavigation();
}

void FARAPI ExitFAR(void) { ReleaseRecycleFolders(); }

int FARAPI Configure(int itemNumber) {
  // Item 0 will run the configuration dialog, which is not built yet; until
  // then nothing is shown and nothing is saved.
  (void)itemNumber;
  return 0;
}

int FARAPI SetFindList(HANDLE, const PluginPanelItem*, int) {
  // Unreachable: OpenPlugin refuses search result lists.
  return TRUE;
}

// Placeholders until restoring, putting into the bin and the key commands
// are built: nothing is copied, moved or handled, and the host is told so
// (0), so that it does not take the items for done.
int FARAPI GetFiles(HANDLE, PluginPanelItem*, int, int, char*, int) { return 0; }
int FARAPI PutFiles(HANDLE, PluginPanelItem*, int, int, int) { return 0; }
int FARAPI ProcessKey(HANDLE, int, unsigned int) { return FALSE; }
