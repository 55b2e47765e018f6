// The panel's listing: the entries of the bin's root or of a deleted folder,
// and the item array handed to the host.
#pragma once

#include <cstddef>

#include "host/recycled_panel.h"

// Rebuilds the panel's entries and its item array for where the panel is
// (the root of the bin, or the deleted folder of the navigation state).
void BuildListing(RecycledPanel& panel);

// A deletion time as DD.MM.YY hh:mm (14 characters) into `out` (at least 15
// bytes); the stored time is shown as it is, without time-zone conversion.
void DeleteTimeText(const SYSTEMTIME& time, char* out, size_t size);
