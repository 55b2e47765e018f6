// Finding the recycle folders of the machine's fixed drives C: to Z:.
// The module exports them as OSInfoRecPath_ and OSInfoRecPath
// (host/exports.cpp); the start-up calls DiscoverRecyclePaths with its own
// buffer size.
#pragma once

#include <cstddef>

#include "platform/win32.h"

// The registry key under HKEY_LOCAL_MACHINE whose subkeys name the machine's
// user profiles by security identifier.
extern const char kProfileListKey[];

// Buffer size the exported OSInfoRecPath_ assumes for its caller's buffer,
// and the size of the silent variant's list: the size of a stored path list.
enum { kDiscoveredListSize = 2048 };

// Writes the recycle path list, every entry followed by ";", into `out`
// (`outSize` bytes with the terminator). A list that would not fit is cut
// after its last whole entry. With `debug` the steps go to the debug log.
void DiscoverRecyclePaths(char* out, size_t outSize, bool debug);

// The silent variant's list: on NT the entries are preceded by ";" and built
// by its own rules. Cut after the last whole entry that fits `outSize`.
void DiscoverRecyclePathsSilent(char* out, size_t outSize);
