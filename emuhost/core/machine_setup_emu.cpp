// Machine selection on the emulated platform. What the host opens is checked
// first, so that a machine that cannot be read stops the host with a reason
// instead of running on an empty one.
#include "emuhost/core/machine_setup.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/emu/machine.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file the machine is read from must be a file that reads to its end.
bool CheckReadable(const std::string& path, const char* what, std::string& error) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    error = std::string("cannot read ") + what + " " + path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = std::string("cannot read ") + what + " " + path + ": it is a folder";
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = std::string("cannot read ") + what + " " + path + ": " + std::strerror(errno);
    return false;
  }
  char block[65536];
  while (std::fread(block, 1, sizeof block, file) > 0) {
  }
  int failure = std::ferror(file) ? (errno ? errno : EIO) : 0;
  std::fclose(file);
  if (failure) {
    error = std::string("cannot read ") + what + " " + path + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

}  // namespace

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
  if (!IsFolder(chosen)) {
    error = "no machine folder " + chosen;
    return false;
  }
  if (!CheckReadable(chosen + "/machine.ini", "machine file", error)) return false;
  // A machine without a registry starts with an empty one; one that is
  // there must be readable.
  std::string registry = chosen + "/registry.reg";
  struct stat st;
  if ((lstat(registry.c_str(), &st) == 0 || errno != ENOENT) &&
      !CheckReadable(registry, "registry file", error))
    return false;
  if (!emu::OpenMachine(chosen)) {
    error = "cannot open machine " + chosen;
    return false;
  }
  for (const emu::DriveSpec& drive : emu::Machine().drives) {
    std::string folder = !drive.folder.empty() && drive.folder[0] == '/' ? drive.folder : chosen + "/" + drive.folder;
    if (!IsFolder(folder)) {
      error = std::string("drive ") + drive.letter + ": folder " + folder + " does not exist";
      return false;
    }
  }
  return true;
}

bool InjectScriptFault(const std::string& spec, std::string& error) {
  static const struct {
    const char* name;
    emu::Call call;
  } kCalls[] = {
      {"FindFirstFile", emu::Call::FindFirstFile},
      {"CopyFile", emu::Call::CopyFile},
      {"MoveFile", emu::Call::MoveFile},
      {"DeleteFile", emu::Call::DeleteFile},
      {"CreateDirectory", emu::Call::CreateDirectory},
      {"RemoveDirectory", emu::Call::RemoveDirectory},
      {"SetCurrentDirectory", emu::Call::SetCurrentDirectory},
      {"OpenStream", emu::Call::OpenStream},
      {"StreamRead", emu::Call::StreamRead},
      {"StreamWrite", emu::Call::StreamWrite},
      {"RegOpenKey", emu::Call::RegOpenKey},
      {"RegCreateKey", emu::Call::RegCreateKey},
      {"RegQueryValue", emu::Call::RegQueryValue},
      {"RegSetValue", emu::Call::RegSetValue},
      {"ShellOperation", emu::Call::ShellOperation},
  };
  if (spec == "clear") {
    emu::ClearFaults();
    return true;
  }
  std::istringstream in(spec);
  std::string name;
  long skip = -1, code = -1;
  in >> name >> skip >> code;
  std::string pattern;
  std::getline(in >> std::ws, pattern);
  const emu::Call* call = nullptr;
  for (const auto& c : kCalls)
    if (name == c.name) call = &c.call;
  if (!call || !in.eof() || skip < 0 || code < 0) {
    error = "expected: fault CALL SKIP ERROR [PATTERN] or fault clear (CALL one of FindFirstFile, "
            "CopyFile, MoveFile, DeleteFile, CreateDirectory, RemoveDirectory, SetCurrentDirectory, "
            "OpenStream, StreamRead, StreamWrite, RegOpenKey, RegCreateKey, RegQueryValue, "
            "RegSetValue, ShellOperation)";
    return false;
  }
  emu::Fault fault;
  fault.call = *call;
  fault.pathContains = pattern;
  fault.skip = static_cast<int>(skip);
  fault.times = 1;
  fault.error = static_cast<DWORD>(code);
  fault.shortBytes = 0;
  emu::InjectFault(fault);
  return true;
}
