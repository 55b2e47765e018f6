// Puts the process on the machine it is to run on, before the module loads.
#pragma once

#include <string>
#include <utility>
#include <vector>

// On the emulated platform opens the machine folder `dir` (or, when empty,
// the one named by RECYCLE_MACHINE); on Windows the real machine is used and
// `dir` must be empty. False with a reason when that fails.
bool PrepareMachine(const std::string& dir, std::string& error);

// A machine made up from real disks: each drive letter points at a folder
// (a mounted old Windows disk, say). What is not given is taken from what
// the disks show: a RECYCLER folder makes a Windows NT machine whose users
// are the SID-named folders in it (the first one, or `sid`, is the current
// user), a RECYCLED folder a Windows 95/98 one.
struct DriveMachine {
  std::vector<std::pair<char, std::string>> drives;  // letter, folder
  int platform = -1;          // -1: from the disks
  std::string sid;            // empty: from the disks
  unsigned ansiCodePage = 0;  // 0: 1252 (1251 for Russian)
  unsigned oemCodePage = 0;   // 0: 437 (866 for Russian)
};

// Writes such a machine into `dir` (made when missing; its registry, and so
// the module's settings, kept from an earlier run) and opens it.
bool PrepareDriveMachine(const DriveMachine& desc, const std::string& dir, std::string& error);

// The script's "fault" command: "CALL SKIP ERROR [PATTERN]" makes the next
// call of the emulated platform named CALL whose path holds PATTERN (any
// path when none is given), after SKIP such calls have passed, fail once
// with the error code ERROR; "clear" forgets the faults not yet spent. Only
// the emulated platform has faults; elsewhere false with a reason.
bool InjectScriptFault(const std::string& command, std::string& error);
