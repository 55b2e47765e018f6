// The module's process-wide state.
#include "host/state.h"

#include <cstring>

// Every field of this process-wide navigation state is cleared by EmptyNavigation: the four
// directory texts and the top delete time.
PluginStartupInfo Info;
Settings Opt;
char SettingsKey[kSettingsKeySize];
RecycleFolderTable Folders;
NavigationState Nav;
char StartDir[kPathTextSize];

void EmptyNavigation() {
  Nav.RealDir[0] = '\0';
  Nav.ShownDir[0] = '\0';
  Nav.TopRealDir[0] = '\0';
  Nav.TopShownDir[0] = '\0';
  Nav.TopDeleteTime.dwLowDateTime = 0;
  Nav.TopDeleteTime.dwHighDateTime = 0;
}
