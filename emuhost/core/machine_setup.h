// Puts the process on the machine it is to run on, before the module loads.
#pragma once

#include <string>

// On the emulated platform opens the machine folder `dir` (or, when empty,
// the one named by RECYCLE_MACHINE); on Windows the real machine is used and
// `dir` must be empty. False with a reason when that fails.
bool PrepareMachine(const std::string& dir, std::string& error);

// The script's "fault" command: "CALL SKIP ERROR [PATTERN]" makes the next
// call of the emulated platform named CALL whose path holds PATTERN (any
// path when none is given), after SKIP such calls have passed, fail once
// with the error code ERROR; "clear" forgets the faults not yet spent. Only
// the emulated platform has faults; elsewhere false with a reason.
bool InjectScriptFault(const std::string& spec, std::string& error);
