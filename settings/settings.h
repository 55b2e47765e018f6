// The nine settings as read at start-up, and the registry key they live
// under. Module-wide: every subsystem reads them in memory, never the
// registry; start-up and the configuration dialog write them.
#pragma once

#include "settings/buffer_sizes.h"

enum { kSettingsKeySize = 256 };

// Numbers are on when nonzero.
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

// "<host's plug-in root key>\RecycledPanel"; empty when the settings are
// neither read nor written.
extern char SettingsKey[kSettingsKeySize];
