// The panel's answer to host events: rebuilding when an index changed or
// when the view switches to one of the modes with extra columns.
#pragma once

#include "host/recycled_panel.h"

// Always 0: the host carries on with its own handling of every event.
int HandlePanelEvent(RecycledPanel& panel, int event);
