// Every entry point of the module. Each is a thin entry that does its small
// job here or hands the work to the subsystem that owns it, behind two
// checks: a handle or pointer argument that is null (or, for a panel handle,
// INVALID_HANDLE_VALUE) gets the export's "nothing done" result, and so
// does a call in which an exception is thrown (no memory, most likely). The
// host is C code: an exception must never travel into it.
#include "host/exports.h"

#include "host/far_services.h"
#include "host/recycled_panel.h"
#include "host/state.h"
#include "panel/key_commands.h"
#include "panel/listing.h"
#include "panel/navigation.h"
#include "panel/presentation.h"
#include "panel/put_files.h"
#include "panel/refresh.h"
#include "panel/restore.h"
#include "recycle/discovery.h"
#include "settings/config_dialog.h"
#include "settings/registry_store.h"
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

// Returned by ReadData when it could not run at all: an empty text.
char NoText[1];

// Runs an export's work; an exception thrown inside ends the call with
// `nothingDone`. The work is written so that what it made up to that point
// is either released or still owned (by the panel, the recycle folder table,
// ...), so nothing is lost and the next call works.
template <typename Result, typename Work>
Result Guarded(Result nothingDone, Work&& work) noexcept {
  try {
    return work();
  } catch (...) {
    return nothingDone;
  }
}

template <typename Work>
void Guarded(Work&& work) noexcept {
  try {
    work();
  } catch (...) {
  }
}

// The panel object behind a handle the host passes back; null for a handle
// that cannot be one.
RecycledPanel* PanelOf(HANDLE hPlugin) {
  if (!hPlugin || hPlugin == INVALID_HANDLE_VALUE) return nullptr;
  return static_cast<RecycledPanel*>(hPlugin);
}

}  // namespace

void FARAPI SetStartupInfo(const PluginStartupInfo* info) {
  if (!info) return;
  Guarded([&] {
    KeepStartupInfo(*info);
    EmptyNavigation();
    RunStartup(info->RootKey);
  });
}

void FARAPI GetPluginInfo(PluginInfo* info) {
  if (!info) return;
  Guarded([&] {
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
  });
}

HANDLE FARAPI OpenPlugin(int openFrom, int /*item*/) {
  return Guarded(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
    EmptyNavigation();
    if (StartDir[0] == '\0') {
      DWORD n = GetCurrentDirectoryA(kPathTextSize, StartDir);
      // A directory that does not fit is not kept half.
      if (n == 0 || n >= kPathTextSize) StartDir[0] = '\0';
    }
    // Never opened on a search result list.
    if (openFrom == OPEN_FINDLIST) return INVALID_HANDLE_VALUE;
    RecycledPanel* panel = RecycledPanel::Create();
    if (!panel) return INVALID_HANDLE_VALUE;
    return panel;
  });
}

void FARAPI ClosePlugin(HANDLE hPlugin) {
  Guarded([&] {
    delete PanelOf(hPlugin);
    if (StartDir[0]) SetCurrentDirectoryA(StartDir);
    EmptyNavigation();
  });
}

void FARAPI ExitFAR(void) {
  Guarded([] { ReleaseRecycleFolders(); });
}

void FARAPI GetOpenPluginInfo(HANDLE hPlugin, OpenPluginInfo* info) {
  if (!PanelOf(hPlugin) || !info) return;
  Guarded([&] { FillOpenPluginInfo(info); });
}

int FARAPI GetFindData(HANDLE hPlugin, PluginPanelItem** items, int* count, int) {
  if (!items || !count) return FALSE;
  *items = nullptr;
  *count = 0;
  RecycledPanel* panel = PanelOf(hPlugin);
  if (!panel) return FALSE;
  return Guarded(FALSE, [&] {
    BuildListing(*panel);
    *items = panel->PanelItems.Items();
    *count = panel->PanelItems.Count();
    return TRUE;
  });
}

void FARAPI FreeFindData(HANDLE hPlugin, PluginPanelItem*, int) {
  if (RecycledPanel* panel = PanelOf(hPlugin)) Guarded([&] { panel->PanelItems.Release(); });
}

int FARAPI SetDirectory(HANDLE hPlugin, const char* dir, int) {
  RecycledPanel* panel = PanelOf(hPlugin);
  if (!panel || !dir) return FALSE;
  return Guarded(FALSE, [&] { return ChangeDirectory(*panel, dir); });
}

// The host's copy and move out of the panel restore the panel's selection;
// the items and the destination it passes are not used.
int FARAPI GetFiles(HANDLE hPlugin, PluginPanelItem* items, int, int move, char* destPath,
                    int opMode) {
  RecycledPanel* panel = PanelOf(hPlugin);
  if (!panel || !items || !destPath) return 0;
  return Guarded(0, [&] { return GetFilesFromBin(*panel, move, opMode); });
}

// Copying and moving onto the panel both put the items into the bin.
int FARAPI PutFiles(HANDLE hPlugin, PluginPanelItem* items, int count, int, int) {
  RecycledPanel* panel = PanelOf(hPlugin);
  if (!panel || !items) return 0;
  return Guarded(1, [&] { return PutFilesIntoBin(*panel, items, count); });
}

int FARAPI SetFindList(HANDLE, const PluginPanelItem*, int) {
  // Unreachable: OpenPlugin refuses search result lists.
  return TRUE;
}

int FARAPI ProcessEvent(HANDLE hPlugin, int event, void*) {
  RecycledPanel* panel = PanelOf(hPlugin);
  if (!panel) return 0;
  return Guarded(0, [&] { return HandlePanelEvent(*panel, event); });
}

int FARAPI ProcessKey(HANDLE hPlugin, int key, unsigned int controlState) {
  RecycledPanel* panel = PanelOf(hPlugin);
  if (!panel) return FALSE;
  return Guarded(FALSE, [&] { return HandleKey(*panel, key, controlState); });
}

int FARAPI Configure(int itemNumber) {
  // The module has one configuration entry; any other number shows nothing.
  return Guarded(0, [&] { return itemNumber == 0 ? RunConfigDialog() : 0; });
}

void FARAPI OSInfoRecPath_(char* out) {
  if (!out) return;
  // No list rather than a stale one when discovery cannot finish.
  if (!Guarded(false, [&] {
        DiscoverRecyclePaths(out, kDiscoveredListSize, Opt.DebugMode != 0);
        return true;
      }))
    out[0] = '\0';
}

char* FARAPI OSInfoRecPath(void) {
  // Lives as long as the module; the next call overwrites it.
  static char list[kDiscoveredListSize];
  if (!Guarded(false, [&] {
        DiscoverRecyclePathsSilent(list, sizeof(list));
        return true;
      }))
    list[0] = '\0';
  return list;
}

char* FARAPI ReadData(HKEY root, unsigned long* type, const char* subKey,
                      const char* valueName) {
  return Guarded(NoText, [&] { return ReadDataText(root, type, subKey, valueName); });
}

BOOL FARAPI CreateData(HKEY root, const char* subKey, const char* valueName,
                       const char* data, unsigned long type) {
  return Guarded<BOOL>(FALSE, [&]() -> BOOL {
    return CreateValue(root, subKey, valueName, data, type) ? TRUE : FALSE;
  });
}

BOOL FARAPI SaveData(HKEY root, const char* subKey, const char* valueName,
                     const char* data, unsigned long type) {
  return Guarded<BOOL>(FALSE, [&]() -> BOOL {
    return SaveValue(root, subKey, valueName, data, type) ? TRUE : FALSE;
  });
}

BOOL FARAPI RestoreData(HKEY root, const char* subKey) {
  return Guarded<BOOL>(FALSE, [&]() -> BOOL { return DeleteKey(root, subKey) ? TRUE : FALSE; });
}

BOOL FARAPI RestoreData(HKEY root, const char* subKey, const char* valueName) {
  return Guarded<BOOL>(FALSE, [&]() -> BOOL {
    return DeleteValue(root, subKey, valueName) ? TRUE : FALSE;
  });
}
