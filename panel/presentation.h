// How the host shows the panel: flags, title, view modes and key bar.
#pragma once

#include "farapi/far_plugin.h"

// Fills `info` from the navigation state and the settings. Everything it
// points to is process-wide static storage, rewritten at every call.
void FillOpenPluginInfo(OpenPluginInfo* info);

// The start view mode handed to the host: the digit of `recyclePanelMode`,
// or "0" (the host's standard layout, as on a first start) for a value that
// is not a view mode, so the host never gets a character other than a digit.
int StartPanelModeFor(int recyclePanelMode);
