// A throw-away emulated machine for a test: a fresh folder under the system's
// temporary directory, described by a MachineSpec, opened for this process.
#pragma once

#include <string>

#include "platform/emu/machine.h"

struct TestMachine {
  explicit TestMachine(const emu::MachineSpec& desc);
  ~TestMachine();  // removes the folder

  // POSIX path of a drive folder (e.g. Drive('C') + "/RECYCLED").
  std::string Drive(char letter) const;
  // Writes a file (creating parent folders) at a path below a drive, given in
  // UTF-8 with forward or backward slashes: File('C', "RECYCLED/Dc1.txt", "x").
  void File(char letter, const std::string& relPath, const std::string& content = "") const;
  void Folder(char letter, const std::string& relPath) const;

  std::string Dir;
  emu::MachineSpec Desc;
};

// Common machine descriptions.
emu::MachineSpec Win98Spec();   // platform 1, shell32 4.72, 1252/437, C: fixed
emu::MachineSpec WinNtSpec();   // platform 2, shell32 4.00, 1252/437, C: fixed
