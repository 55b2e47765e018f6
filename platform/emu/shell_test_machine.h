// A throw-away machine for the shell's tests, and helpers to look at what the
// shell left on its drives (read straight from the POSIX folders).
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/emu/emu_test_machine.h"
#include "platform/emu/machine.h"
#include "platform/emu/shell.h"

struct ShellMachine : EmuMachine {
  explicit ShellMachine(emu::MachineSpec desc) : EmuMachine(std::move(desc)) {}
  ~ShellMachine() { emu::SetShellClock(nullptr); }

  using EmuMachine::File;
  // A file of `bytes` bytes.
  void File(char letter, const std::string& rel, size_t bytes) const {
    EmuMachine::File(letter, rel, std::string(bytes, 'x'));
  }
};

inline emu::MachineSpec SpecOf(DWORD platform, const char* shell32,
                               std::vector<emu::DriveSpec> drives = {}) {
  emu::MachineSpec s;
  s.platformId = platform;
  s.majorVersion = platform == VER_PLATFORM_WIN32_NT ? 5 : 4;
  s.minorVersion = platform == VER_PLATFORM_WIN32_NT ? 1 : 10;
  s.shell32Version = shell32;
  s.drives = std::move(drives);
  return s;
}

// Deletes with undo, as the module hands over one item.
inline int Recycle(const std::string& ansiPath, FILEOP_FLAGS flags = 0x54) {
  std::string list = ansiPath;
  list.push_back('\0');
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = list.c_str();
  op.fFlags = flags;
  return SHFileOperationA(&op);
}

inline uint32_t Word(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

inline FILETIME Time(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// The real index files copied off Windows machines, in the shared folder that
// lies beside the repository.
inline std::string SampleFile(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path repo = fs::path(__FILE__).parent_path().parent_path().parent_path();
  for (const fs::path& dir : {repo.parent_path() / "shared" / "samples",
                              fs::path("/work/shared/samples")}) {
    std::ifstream in(dir / name, std::ios::binary);
    if (in) return {std::istreambuf_iterator<char>(in), {}};
  }
  return {};
}
