// Where the panel is, shared by every open panel: the root of the bin
// exactly when RealDir is empty, else a deleted folder (its real and shown
// paths, and the top deleted folder it lies in). Also the directory the
// process goes back to when a panel closes.
#pragma once

#include "platform/win32.h"
#include "settings/buffer_sizes.h"

struct NavigationState {
  char RealDir[kPathTextSize];
  char ShownDir[kPathTextSize];
  char TopRealDir[kPathTextSize];
  char TopShownDir[kPathTextSize];
  FILETIME TopDeleteTime;
};
extern NavigationState Nav;

// Back to the root of the bin: the four texts empty, the time zero.
void EmptyNavigation();

// The process's current directory at the first OpenPlugin; empty until then.
extern char StartDir[kPathTextSize];
