// The panel's exports. Placeholders until the listing, presentation,
// navigation and change detection land; they report an empty panel.
#include "host/exports.h"

void FARAPI GetOpenPluginInfo(HANDLE, OpenPluginInfo* info) {
  static const OpenPluginInfo empty = {};
  *info = empty;
  info->StructSize = sizeof(OpenPluginInfo);
}
int FARAPI GetFindData(HANDLE, PluginPanelItem** items, int* count, int) {
  *items = nullptr;
  *count = 0;
  return TRUE;
}
void FARAPI FreeFindData(HANDLE, PluginPanelItem*, int) {}
int FARAPI SetDirectory(HANDLE, const char*, int) { return FALSE; }
int FARAPI ProcessEvent(HANDLE, int, void*) { return 0; }
