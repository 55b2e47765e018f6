// The start-up sequence run by SetStartupInfo: keep the host's record, read
// the nine settings (writing the defaults when they are missing), find the
// recycle folders when due and build the recycle folder table.
#pragma once

#include "farapi/far_plugin.h"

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

void RunStartup(const PluginStartupInfo* info);

// Number of entries in a recycle path list (runs of characters other than
// blank, "," and ";"); also stored as the recycle folder count.
int CountRecycledPaths(const char* list);

// Fills the table's paths and zeroed stamps from the list, in list order.
// False when the table has no arrays (an empty list).
bool SplitRecycledPaths(const char* list);

// Builds the table from a list: counts, allocates and splits. A table held
// from before is released first.
void BuildRecycleFolders(const char* list);

// Releases the table for the count it was built with (ExitFAR).
void ReleaseRecycleFolders();
