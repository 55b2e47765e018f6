// The demo machine: a machine folder with full recycle bins, made through the
// emulated shell, for trying the panel by hand and for scenario tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/emu/machine.h"

namespace demo {

// A deletion time in UTC.
struct When {
  int year, month, day, hour, minute, second;
};

// A Windows path given in UTF-8 ("C:\My Documents\Résumé.doc").
struct Item {
  std::string path;
  When when;
  uint32_t bytes = 0;                // a file's size; 0 with `files`: a folder
  std::vector<std::string> files = {};  // a folder's files, relative, "a\b.txt"
};

// What happens after an item went into the bin.
enum class Afterwards { Nothing, Purged, Restored, StoredFileLost };

struct Deletion {
  Item item;
  Afterwards afterwards = Afterwards::Nothing;
};

struct UserBin {
  std::string sid;      // empty on Windows 98
  std::string profile;  // "Anna"; empty on Windows 98
  std::vector<Deletion> deletions;
};

struct Plan {
  emu::MachineSpec desc;
  std::vector<UserBin> users;     // the first one is the machine's own user
  std::vector<Item> keptFiles;    // ordinary files outside the bin
  std::vector<std::string> orphans;  // stored files without a record, e.g. "C:\RECYCLED\Dc999.tmp"
};

// The demo plans, each on the catalogue's machine of its name: "win98"
// (with a second fixed drive and a CD drive) and "winxp" (two users, a FAT
// drive D: and a CD drive).
Plan Windows98Plan();
Plan WindowsXpPlan();
// The plan of a demo machine by its name; false for a name without one.
bool DemoPlan(const std::string& name, Plan& plan);

// Creates the machine of `plan` in the folder `dir` (which holds no machine
// yet) and leaves it open; false when some part could not be made.
bool Build(const std::string& dir, const Plan& plan);

// demo_files.cpp: files on the machine's drives, through the emulation.
FILETIME ToFileTime(const When& when);
// Creates a file of `bytes` bytes (or a folder with its files), parents
// included, written at `when`; false when the path does not map.
bool MakeItem(const Item& item);
// The ANSI form of a UTF-8 path; false when the code page cannot hold it.
bool ToAnsi(const std::string& utf8, std::string& ansi);

}  // namespace demo
