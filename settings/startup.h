// The start-up sequence run by SetStartupInfo once the host's record is kept
// and the navigation emptied: read the nine settings (writing the defaults
// when they are missing), find the recycle folders when due and build the
// recycle folder table.
#pragma once

#include "recycle/folder_table.h"
#include "settings/settings.h"

// Registry value names of the nine settings.
extern const char kAddToDisksMenu[];
extern const char kDisksMenuDigit[];
extern const char kPathToRecycled[];
extern const char kEnableConfirmation[];
extern const char kAutomaticPathDetect[];
extern const char kUseStdEmptyRecycle[];
extern const char kAutoSavePanelMode[];
extern const char kRecyclePanelMode[];
extern const char kDebugMode[];

// `rootKey` is the host's plug-in root key; the settings live in its
// subkey RecycledPanel. Null: the settings are neither read nor written.
void RunStartup(const char* rootKey);
