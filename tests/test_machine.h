// A throw-away emulated machine for a test: a fresh folder under the system's
// temporary directory, described by a machine description, opened for this
// process, removed afterwards.
#pragma once

#include <string>

#include "platform/emu/emu_test_machine.h"
#include "platform/emu/machine.h"

struct TestMachine : EmuMachine {
  explicit TestMachine(const emu::MachineSpec& desc) : EmuMachine(desc) {}

  // POSIX path of a drive folder (e.g. Drive('C') + "/RECYCLED").
  std::string Drive(char letter) const { return Host(letter); }
};

// Common machine descriptions.
emu::MachineSpec Win98Spec();   // platform 1, shell32 4.72, 1252/437, C: fixed
emu::MachineSpec WinNtSpec();   // platform 2, shell32 4.00, 1252/437, C: fixed
