// The catalogue of named machines: the few systems the demo, the tests and
// the Wine prefixes run on, each known by one short name ("win98", "winxp",
// ...). A machine made from an entry holds its description (machine.ini) and
// the subkeys of its profile list; the same name under Wine is a prefix set
// to the entry's Windows version and locale, whose registry gets the same
// profile list.
#pragma once

#include <string>
#include <vector>

#include "platform/emu/machine.h"

namespace emu {

struct CatalogueEntry {
  std::string name;                   // "win98"
  std::string title;                  // "Windows 98"
  MachineSpec desc;                   // C: fixed at drives/C
  std::vector<std::string> profiles;  // subkeys of the profile list, as made
  std::string wineVersion;            // Wine's name of the Windows version
  std::string wineLocale;             // the locale giving the code pages
};

// Every entry, in a fixed order.
const std::vector<CatalogueEntry>& Catalogue();

// The entry named `name`; null when there is none.
const CatalogueEntry* FindMachine(const std::string& name);

// The description of the entry named `name`; the program stops with a
// message naming the known machines when there is none, since a test or a
// tool asking for a machine that does not exist cannot go on.
MachineSpec MachineDesc(const std::string& name);

// The machine names, blank separated, for messages.
std::string MachineNames();

// Writes the machine of `entry` into the folder `dir` (see WriteMachine),
// opens it and creates its profile list keys.
bool MakeMachine(const std::string& dir, const CatalogueEntry& entry);

}  // namespace emu
