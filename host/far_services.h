// The module's side of the host's services: every call goes through the kept
// startup record, with the module number where the service wants it.
#pragma once

#include "farapi/far_plugin.h"

// The host's startup record, kept by SetStartupInfo; every host service is
// reached through it.
extern PluginStartupInfo Info;
void KeepStartupInfo(const PluginStartupInfo& info);

const char* GetMsg(int msgId);
int ShowMessage(unsigned flags, const char* const* items, int itemsNumber,
                int buttonsNumber);
// Centred dialog of the given width and height, without or with a help topic.
int ShowDialog(int width, int height, FarDialogItem* items, int itemsNumber);
int ShowDialog(int width, int height, const char* helpTopic,
               FarDialogItem* items, int itemsNumber);
int PanelControl(HANDLE hPlugin, int command, void* param);
HANDLE SaveWholeScreen();
void RestoreWholeScreen(HANDLE screen);

// The whole screen saved for as long as the object lives, restored however
// the work in between ends.
class SavedScreen {
 public:
  SavedScreen() : Screen(SaveWholeScreen()) {}
  ~SavedScreen() { RestoreWholeScreen(Screen); }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;

 private:
  HANDLE Screen;
};
