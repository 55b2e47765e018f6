// Restoring: the selected entries go back to their original places, or into
// a folder the user confirms.
#pragma once

#include <cstddef>

class RecycledPanel;

// F5, and the host's copy out of the panel: every selected entry back to its
// original path, recreating missing folders on the way.
void RestoreToOriginal(RecycledPanel& panel);

// F6, and the host's move out of the panel: every selected entry into one
// folder, proposed from the other panel and confirmed or edited in a dialog.
void RestoreToFolder(RecycledPanel& panel);

// The host's request for files: with operation mode 0 the restore commands
// run on the panel's current selection (Move 0: to the original places,
// otherwise into a folder); any other mode does nothing. Always 1.
int GetFilesFromBin(RecycledPanel& panel, int move, int opMode);

// The destination dialog: `prompt` above an edit field holding
// `destination` (a buffer of `size` bytes), the action button labelled
// `label`. On the action button the edited text replaces `destination` and
// the result is true; a text that does not fit the buffer is not taken (the
// result is still true, and `tooLong` says so).
bool AskDestination(const char* prompt, const char* label, char* destination, size_t size,
                    bool* tooLong);
