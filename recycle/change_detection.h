// Noticing changes to the recycle folders' indexes made behind the panel's
// back: each index's last-write time against the stamp last seen.
#pragma once

#include "platform/win32.h"

// Name of a recycle folder's index for the change check, into `out`; false
// when it does not fit `size` bytes.
bool ChangeCheckIndexName(const char* folderPath, bool useInfo2, char* out,
                          size_t size);
