// Puts the process on the machine it is to run on, before the module loads.
#pragma once

#include <string>

// On the emulated platform opens the machine folder `dir` (or, when empty,
// the one named by RECYCLE_MACHINE); on Windows the real machine is used and
// `dir` must be empty. False with a reason when that fails.
bool PrepareMachine(const std::string& dir, std::string& error);
