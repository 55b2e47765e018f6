// Test support shared by every test of the emulation, the module, the host
// and the tools: a throw-away machine, the real index samples kept with the
// tests, and whole files read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/emu/catalogue.h"
#include "platform/emu/machine.h"

// A throw-away emulated machine: a fresh folder under the system's temporary
// directory, written from a description (by default the catalogue's
// Windows 98), opened for this process and removed afterwards. A description
// without drives gets C: fixed at drives/C.
struct TestMachine {
  explicit TestMachine(emu::MachineSpec desc = emu::MachineDesc("win98"));
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  // POSIX path below a drive folder; `rel` in UTF-8 with forward or
  // backward slashes. Drive(letter) is the drive folder itself.
  std::string Host(char letter, std::string rel = "") const;
  std::string Drive(char letter) const { return Host(letter); }

  // Files and folders made or looked at behind the emulation's back.
  void File(char letter, const std::string& rel, const std::string& content = "") const;
  void File(char letter, const std::string& rel, size_t bytes) const;  // `bytes` times 'x'
  void Folder(char letter, const std::string& rel) const;
  std::string Read(char letter, const std::string& rel) const;
  bool Exists(char letter, const std::string& rel) const;

  std::string Dir;
  emu::MachineSpec Desc;
};

// The whole content of a file (a POSIX path); nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The folder of the real index files copied off Windows machines
// (tests/samples, or the folder named by RB_SAMPLES_DIR), and one of them
// whole; empty when it is missing.
std::string SamplesDir();
std::string SampleFile(const std::string& name);

// Deletes with undo through the shell, as the module hands over one item.
int Recycle(const std::string& ansiPath, FILEOP_FLAGS flags = 0x54);

// The catalogue's "win98" description (platform 1) or its "winxp" one (any
// other platform) with another shell library version and, when given, other
// drives: the shell's layout follows its version.
emu::MachineSpec WithShell(DWORD platform, const char* shell32,
                           std::vector<emu::DriveSpec> drives = {});
