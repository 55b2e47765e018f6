// The module's side of the host's services: every call goes through the kept
// startup record, with the module number where the service wants it.
#pragma once

#include "farapi/far_plugin.h"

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
