// Host services, reached through the startup record kept by SetStartupInfo.
// Before that record is kept (or when the host leaves a service out) the
// calls answer as a host would that shows nothing.
#include "host/far_services.h"

#include <cstring>

PluginStartupInfo Info;

void KeepStartupInfo(const PluginStartupInfo& info) {
  std::memset(&Info, 0, sizeof(Info));
  std::memcpy(&Info, &info, sizeof(Info));
}

const char* GetMsg(int msgId) {
  if (!Info.GetMsg) return "";
  const char* text = Info.GetMsg(Info.ModuleNumber, msgId);
  return text ? text : "";
}

int ShowMessage(unsigned flags, const char* const* items, int itemsNumber,
                int buttonsNumber) {
  if (!Info.Message) return -1;
  return Info.Message(Info.ModuleNumber, flags, nullptr, items, itemsNumber,
                      buttonsNumber);
}

int ShowDialog(int width, int height, FarDialogItem* items, int itemsNumber) {
  return ShowDialog(width, height, nullptr, items, itemsNumber);
}

int ShowDialog(int width, int height, const char* helpTopic,
               FarDialogItem* items, int itemsNumber) {
  if (!Info.Dialog) return -1;
  return Info.Dialog(Info.ModuleNumber, -1, -1, width, height, helpTopic, items,
                     itemsNumber);
}

int PanelControl(HANDLE hPlugin, int command, void* param) {
  if (!Info.Control) return 0;
  return Info.Control(hPlugin, command, param);
}

HANDLE SaveWholeScreen() {
  if (!Info.SaveScreen) return nullptr;
  return Info.SaveScreen(0, 0, -1, -1);
}

void RestoreWholeScreen(HANDLE screen) {
  if (Info.RestoreScreen) Info.RestoreScreen(screen);
}
