// A throw-away machine for the shell's tests, and helpers to look at what the
// shell left on its drives (read straight from the POSIX folders).
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/emu/machine.h"
#include "platform/emu/shell.h"

struct ShellMachine {
  explicit ShellMachine(emu::MachineSpec desc) : Desc(std::move(desc)) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rbshell-XXXXXX").string();
    Dir = mkdtemp(tmpl.data()) ? tmpl : std::string();
    if (Desc.drives.empty()) Desc.drives = {{'C', DRIVE_FIXED, "drives/C"}};
    emu::WriteMachine(Dir, Desc);
    emu::OpenMachine(Dir);
  }
  ~ShellMachine() {
    emu::SetShellClock(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }

  // POSIX path below a drive folder; `rel` in UTF-8 with forward slashes.
  std::string Host(char letter, const std::string& rel = "") const {
    return Dir + "/drives/" + std::string(1, letter) + (rel.empty() ? "" : "/" + rel);
  }
  void File(char letter, const std::string& rel, size_t bytes) const {
    const std::filesystem::path p = Host(letter, rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
  }
  std::string Read(char letter, const std::string& rel) const {
    std::ifstream in(Host(letter, rel), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Exists(char letter, const std::string& rel) const {
    return std::filesystem::exists(Host(letter, rel));
  }

  std::string Dir;
  emu::MachineSpec Desc;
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
