// The configuration dialog: edits seven of the nine settings, stores them in
// memory and in the registry on OK and tells the user so.
#pragma once

// The digit that, entered with the disks-menu entry unchecked, switches the
// debug log on.
enum { kDebugModeDigit = 9 };

// Runs the dialog; 1 when the user confirmed with OK and the settings were
// stored, 0 otherwise (nothing changed).
int RunConfigDialog();

// The part of the recycle path list that the dialog's path field shows: the
// whole list when it fits in `room` characters, otherwise as many whole
// entries as fit (entries are separated by blanks, "," or ";").
// `whole` tells whether nothing was left out.
void FitPathList(const char* list, unsigned room, char* shown, bool& whole);
