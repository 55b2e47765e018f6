// The module's process-wide state, gathered from its owners for the exports:
// the host's startup record (the host-service adapter), the settings, the
// recycle folder table and the navigation state with the start directory.
#pragma once

#include "host/far_services.h"
#include "panel/navigation_state.h"
#include "recycle/folder_table.h"
#include "settings/settings.h"
