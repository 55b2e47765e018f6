// Machine selection on the emulated platform. What the host opens is checked
// first, so that a machine that cannot be read stops the host with a reason
// instead of running on an empty one.
#include "emuhost/core/machine_setup.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/emu/machine.h"

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder.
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
  // A folder is refused by name before any open is tried.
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
  // Blocks are read and thrown away; only the error flag after the loop matters.
  while (std::fread(block, 1, sizeof block, file) > 0) {
  }
  // A read error that leaves errno at zero is reported as EIO, so failure is never zero and the
  // error branch always runs.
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
  // The argument wins over RECYCLE_MACHINE, and an empty variable counts as unset.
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
  // lstat sends a dangling link, or any lookup failure other than ENOENT, through CheckReadable so
  // it fails with its reason; only a plain absence skips the check.
  if ((lstat(registry.c_str(), &st) == 0 || errno != ENOENT) &&
      !CheckReadable(registry, "registry file", error))
    return false;
  if (!emu::OpenMachine(chosen)) {
    error = "cannot open machine " + chosen + ": " + emu::MachineError();
    return false;
  }
  for (const emu::DriveSpec& drive : emu::Machine().drives) {
    // Relative drive folders are taken from the machine folder, so "c" in /m gives /m/c; absolute
    // ones are kept as they are.
    std::string folder = !drive.folder.empty() && drive.folder[0] == '/' ? drive.folder : chosen + "/" + drive.folder;
    if (!IsFolder(folder)) {
      error = std::string("drive ") + drive.letter + ": folder " + folder + " does not exist";
      return false;
    }
  }
  return true;
}

namespace {

// The entry of `folder` named `name` without regard to case; empty when none.
std::string FindEntry(const std::string& folder, const std::string& name) {
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    std::string found = entry.path().filename().string();
    if (strcasecmp(found.c_str(), name.c_str()) == 0) return entry.path().string();
  }
  return std::string();
}

}  // namespace

bool PrepareDriveMachine(const DriveMachine& desc, const std::string& dir, std::string& error) {
  emu::MachineSpec machine;
  std::vector<std::string> sids;
  bool sawNt = false;
  for (const auto& [letter, folder] : desc.drives) {
    if (!IsFolder(folder)) {
      error = std::string("drive ") + letter + ": folder " + folder + " does not exist";
      return false;
    }
    // The path is made absolute and normalized, and its trailing slashes are stripped except for
    // "/" itself, so "disks/c/" becomes the working folder followed by "/disks/c".
    std::string absolute = std::filesystem::absolute(folder).lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    machine.drives.push_back(emu::DriveSpec{letter, DRIVE_FIXED, absolute});
    std::string recycler = FindEntry(folder, "RECYCLER");
    if (!recycler.empty() && IsFolder(recycler)) {
      sawNt = true;
      std::error_code failure;
      std::vector<std::string> found;
      for (const auto& entry : std::filesystem::directory_iterator(recycler, failure))
        if (entry.is_directory(failure) && entry.path().filename().string().rfind("S-", 0) == 0)
          found.push_back(entry.path().filename().string());
      // Sorted per drive, then merged without duplicates in drive order, so the first user is the
      // smallest name on the first drive that holds any.
      std::sort(found.begin(), found.end());
      for (const std::string& sid : found)
        if (std::find(sids.begin(), sids.end(), sid) == sids.end()) sids.push_back(sid);
    }
  }
  if (machine.drives.empty()) {
    error = "no drive given";
    return false;
  }
  // A Windows 95/98 disk, or one without a bin, runs as Windows 98.
  int platform = desc.platform >= 0 ? desc.platform : sawNt ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS;
  machine.platformId = (DWORD)platform;
  // Only NT machines get these version fields; other platforms keep the MachineSpec defaults.
  if (platform == VER_PLATFORM_WIN32_NT) {
    machine.majorVersion = 5;
    machine.minorVersion = 1;
    machine.buildNumber = 2600;
    machine.shell32Version = "6.0.2900.2180";
  }
  // A given SID wins, otherwise the first one found; with neither, userSid keeps its default.
  if (!desc.sid.empty()) machine.userSid = desc.sid;
  else if (!sids.empty()) machine.userSid = sids.front();
  if (desc.ansiCodePage) machine.ansiCodePage = desc.ansiCodePage;
  if (desc.oemCodePage) machine.oemCodePage = desc.oemCodePage;

  std::error_code failure;
  // The error from create_directories is ignored and IsFolder decides, so an existing folder
  // passes.
  std::filesystem::create_directories(dir, failure);
  if (!IsFolder(dir)) {
    error = "cannot make the machine folder " + dir;
    return false;
  }
  if (!emu::WriteMachine(dir, machine) || !emu::OpenMachine(dir)) {
    error = "cannot write the machine folder " + dir;
    return false;
  }
  // The users an NT machine knows: the ones whose bins the disks hold.
  if (std::find(sids.begin(), sids.end(), machine.userSid) == sids.end()) sids.push_back(machine.userSid);
  if (platform == VER_PLATFORM_WIN32_NT) {
    for (const std::string& sid : sids) {
      std::string key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + sid;
      HKEY handle = nullptr;
      DWORD disposition = 0;
      char noClass[1] = "";
      // A failure here is ignored, and the machine is still prepared without that key.
      if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, noClass, 0, KEY_ALL_ACCESS, nullptr, &handle,
                          &disposition) == ERROR_SUCCESS)
        RegCloseKey(handle);
    }
  }
  std::string root = std::string(1, machine.drives.front().letter) + ":\\";
  SetCurrentDirectoryA(root.c_str());
  return true;
}

bool InjectScriptFault(const std::string& command, std::string& error) {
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
  if (command == "clear") {
    emu::ClearFaults();
    return true;
  }
  std::istringstream in(command);
  std::string name;
  // Both start at -1, so a value left unread stays negative and the command is refused.
  long skip = -1, code = -1;
  in >> name >> skip >> code;
  std::string pattern;
  // The pattern is the rest of the line after leading whitespace, inner spaces included; an empty
  // rest matches any path.
  std::getline(in >> std::ws, pattern);
  const emu::Call* call = nullptr;
  for (const auto& c : kCalls)
    if (name == c.name) call = &c.call;
  // Accepted only when the name is in the table, both numbers are non-negative and the whole line
  // was read; "CopyFile 0 32" gives skip 0, error 32 and no pattern.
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
  // The fault fires once.
  fault.times = 1;
  fault.error = static_cast<DWORD>(code);
  fault.shortBytes = 0;
  emu::InjectFault(fault);
  return true;
}
