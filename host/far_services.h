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
// the work in between ends; Restore gives it back earlier (once), as a
// command does before it asks the host to reread its panels.
class SavedScreen {
 public:
  SavedScreen() : Screen(SaveWholeScreen()) {}
  ~SavedScreen() { Restore(); }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;
  void Restore() {
    if (!Saved) return;
    Saved = false;
    RestoreWholeScreen(Screen);
  }

 private:
  HANDLE Screen;
  bool Saved = true;
};
