// Machine selection on the emulated platform.
#include "emuhost/machine_setup.h"

#include <stdlib.h>

#include "platform/emu/machine.h"

// The machine folder comes from dir, or else from RECYCLE_MACHINE. It fails with a message when
// neither names a folder or when emu::OpenMachine refuses it.
bool PrepareMachine(const std::string& dir, std::string& error) {
  std::string chosen = dir;
  if (chosen.empty()) {
    const char* fromEnvironment = getenv("RECYCLE_MACHINE");
    if (fromEnvironment) chosen = fromEnvironment;
  }
  if (chosen.empty()) {
    error = "no machine: give --machine DIR or set RECYCLE_MACHINE";
    return false;
  }
  if (!emu::OpenMachine(chosen)) {
    error = "cannot open machine " + chosen;
    return false;
  }
  return true;
}
