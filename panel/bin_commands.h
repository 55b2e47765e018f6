// The panel's own key commands on the bin: view and edit a deleted file
// where it lies, tidy, delete the selection for good, empty the bin.
#pragma once

class RecycledPanel;

// Each returns what ProcessKey returns: 1 when the key was the command's
// (done, declined or passed over), 0 when the host is to apply its own
// meaning (F3 and F4 on a folder, or with no item at all).
int ViewDeletedFile(RecycledPanel& panel);  // F3
int EditDeletedFile(RecycledPanel& panel);  // F4
int TidyCommand(RecycledPanel& panel);      // F7
int DeleteForGood(RecycledPanel& panel);    // F8
int EmptyBinCommand(RecycledPanel& panel);  // Shift+F8
