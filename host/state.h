// The module's process-wide state: one copy per loaded module, shared by every
// open panel. Plain data, as the host interface and the Parts use it.
#pragma once

#include "farapi/far_plugin.h"

// Sizes of the fixed text buffers.
enum {
  kPathTextSize = 2048,    // paths, titles, navigation texts
  kShownNameSize = 260,    // cFileName
  kRealPathSize = 280,     // Strobj::RealPath
  kSettingsKeySize = 256,
};

// The host's startup record, kept by SetStartupInfo; every host service is
// reached through it.
extern PluginStartupInfo Info;

// The nine settings as read at start-up (numbers are on when nonzero).
struct Settings {
  int AddToDisksMenu;
  int DisksMenuDigit;
  char PathToRecycled[kPathTextSize];
  int EnableConfirmation;
  int AutomaticPathDetect;
  int UseStdEmptyRecycle;
  int AutoSavePanelMode;
  int RecyclePanelMode;
  int DebugMode;
};
extern Settings Opt;
extern char SettingsKey[kSettingsKeySize];

// The recycle folder table, built at start-up and released by ExitFAR.
struct RecycleFolderTable {
  int Count;           // entries the table was built with
  char** Paths;        // folder paths, no trailing backslash
  FILETIME** Stamps;   // last seen write time of each folder's index
};
extern RecycleFolderTable Folders;

// Where the panel is: the root of the bin exactly when RealDir is empty.
struct NavigationState {
  char RealDir[kPathTextSize];
  char ShownDir[kPathTextSize];
  char TopRealDir[kPathTextSize];
  char TopShownDir[kPathTextSize];
  FILETIME TopDeleteTime;
};
extern NavigationState Nav;
void EmptyNavigation();

// The process's current directory at the first OpenPlugin.
extern char StartDir[kPathTextSize];
