// The panel's exports: each hands its work to the panel's listing,
// presentation, navigation or refresh.
#include "host/exports.h"
#include "host/recycled_panel.h"
#include "panel/listing.h"
#include "panel/navigation.h"
#include "panel/presentation.h"
#include "panel/refresh.h"

namespace {

// Both a null handle and INVALID_HANDLE_VALUE mean there is no panel; any other handle is taken as
// a RecycledPanel.
RecycledPanel* PanelOf(HANDLE hPlugin) {
  if (!hPlugin || hPlugin == INVALID_HANDLE_VALUE) return nullptr;
  return static_cast<RecycledPanel*>(hPlugin);
}

}  // namespace

// The handle is ignored because everything shown comes from the process-wide Nav and settings.
void FARAPI GetOpenPluginInfo(HANDLE, OpenPluginInfo* info) { FillOpenPluginInfo(info); }

int FARAPI GetFindData(HANDLE hPlugin, PluginPanelItem** items, int* count, int) {
  RecycledPanel* panel = PanelOf(hPlugin);
  *items = nullptr;
  *count = 0;
  // Without a panel the host still gets TRUE, with an empty item list.
  if (!panel) return TRUE;
  BuildListing(*panel);
  *items = panel->PanelItems;
  *count = panel->PanelItemsNumber;
  return TRUE;
}

// The host's pointer is ignored: the panel releases the array it owns.
void FARAPI FreeFindData(HANDLE hPlugin, PluginPanelItem*, int) {
  if (RecycledPanel* panel = PanelOf(hPlugin)) panel->ReleasePanelItems();
}

int FARAPI SetDirectory(HANDLE hPlugin, const char* dir, int) {
  RecycledPanel* panel = PanelOf(hPlugin);
  // No panel or a null dir is answered with FALSE, meaning nothing changed.
  if (!panel || !dir) return FALSE;
  return ChangeDirectory(*panel, dir);
}

int FARAPI ProcessEvent(HANDLE hPlugin, int event, void*) {
  RecycledPanel* panel = PanelOf(hPlugin);
  // With no panel, 0 lets the host handle the event itself.
  return panel ? HandlePanelEvent(*panel, event) : 0;
}
