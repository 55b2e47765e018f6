// The recycle folder table: one path and one index time stamp per recycle
// folder, split from the recycle path list at start-up and released by
// ExitFAR. Every operation on the recycle area walks it in table order.
#pragma once

#include "platform/win32.h"

struct RecycleFolderTable {
  int Count;           // entries the table was built with
  char** Paths;        // folder paths, no trailing backslash
  FILETIME** Stamps;   // last seen write time of each folder's index
  // Slots allocated in both arrays. Splitting and releasing go by it, so a
  // later count of another list cannot make them step past the arrays.
  int Slots;
};
extern RecycleFolderTable Folders;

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
