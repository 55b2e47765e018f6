// The panel's listing: the entries of the bin's root or of a deleted folder,
// and the item array handed to the host.
#pragma once

#include "host/recycled_panel.h"

// Rebuilds the panel's entries and its item array for where the panel is
// (the root of the bin, or the deleted folder of the navigation state).
void BuildListing(RecycledPanel& panel);
