// The machine folder: its description (machine.ini), opening a machine and
// the process-wide state that every emulated call shares.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/emu/internal.h"

namespace fs = std::filesystem;

namespace emu {
namespace {

detail::State& RawState() {
  static detail::State state;
  return state;
}

bool triedEnvironment = false;

const char* TypeName(UINT type) {
  switch (type) {
    case DRIVE_REMOVABLE: return "removable";
    case DRIVE_CDROM: return "cdrom";
    case DRIVE_REMOTE: return "remote";
    case DRIVE_RAMDISK: return "ramdisk";
    case DRIVE_FIXED: return "fixed";
    default: return "unknown";
  }
}

UINT TypeFromName(const std::string& name) {
  if (name == "fixed") return DRIVE_FIXED;
  if (name == "removable") return DRIVE_REMOVABLE;
  if (name == "cdrom") return DRIVE_CDROM;
  if (name == "remote") return DRIVE_REMOTE;
  if (name == "ramdisk") return DRIVE_RAMDISK;
  if (!name.empty() && isdigit((unsigned char)name[0])) return (UINT)std::stoul(name);
  return DRIVE_UNKNOWN;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

DWORD Number(const std::string& s, DWORD fallback) {
  try {
    return (DWORD)std::stoul(s, nullptr, 0);
  } catch (...) {
    return fallback;
  }
}

std::vector<DriveSpec> DefaultDrives() { return {{'C', DRIVE_FIXED, "drives/C"}}; }

bool ReadMachineIni(const std::string& path, MachineSpec& desc) {
  std::ifstream in(path);
  if (!in) return false;
  desc = MachineSpec{};
  desc.drives.clear();
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(line.substr(0, eq));
    std::string value = Trim(line.substr(eq + 1));
    if (key == "platform") desc.platformId = Number(value, desc.platformId);
    else if (key == "major") desc.majorVersion = Number(value, desc.majorVersion);
    else if (key == "minor") desc.minorVersion = Number(value, desc.minorVersion);
    else if (key == "build") desc.buildNumber = Number(value, desc.buildNumber);
    else if (key == "shell32.version") desc.shell32Version = value;
    else if (key == "shell32.SHEmptyRecycleBinA") desc.shell32HasEmptyRecycleBin = Number(value, 0) != 0;
    else if (key == "codepage.ansi") desc.ansiCodePage = Number(value, desc.ansiCodePage);
    else if (key == "codepage.oem") desc.oemCodePage = Number(value, desc.oemCodePage);
    else if (key == "user.sid") desc.userSid = value;
    else if (key.size() == 7 && key.rfind("drive.", 0) == 0 && isalpha((unsigned char)key[6])) {
      // drive.D=<type>,<folder>
      DriveSpec d;
      d.letter = (char)toupper((unsigned char)key[6]);
      size_t comma = value.find(',');
      d.type = TypeFromName(Trim(value.substr(0, comma)));
      d.folder = comma == std::string::npos ? "drives/" + std::string(1, d.letter)
                                            : Trim(value.substr(comma + 1));
      std::erase_if(desc.drives, [&](const DriveSpec& o) { return o.letter == d.letter; });
      desc.drives.push_back(d);
    }
  }
  return true;
}

}  // namespace

bool WriteMachine(const std::string& dir, const MachineSpec& given) {
  MachineSpec desc = given;
  if (desc.drives.empty()) desc.drives = DefaultDrives();
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::ostringstream ini;
  ini << "# Emulated machine description (see platform/emu/machine.h)\n"
      << "platform=" << desc.platformId << "\n"
      << "major=" << desc.majorVersion << "\n"
      << "minor=" << desc.minorVersion << "\n"
      << "build=" << desc.buildNumber << "\n"
      << "shell32.version=" << desc.shell32Version << "\n"
      << "shell32.SHEmptyRecycleBinA=" << (desc.shell32HasEmptyRecycleBin ? 1 : 0) << "\n"
      << "codepage.ansi=" << desc.ansiCodePage << "\n"
      << "codepage.oem=" << desc.oemCodePage << "\n"
      << "user.sid=" << desc.userSid << "\n";
  for (const auto& d : desc.drives) {
    char letter = (char)toupper((unsigned char)d.letter);
    ini << "drive." << letter << "=" << TypeName(d.type) << "," << d.folder << "\n";
    fs::path folder = !d.folder.empty() && d.folder[0] == '/' ? fs::path(d.folder)
                                                              : fs::path(dir) / d.folder;
    fs::create_directories(folder, ec);
  }
  {
    std::ofstream out(dir + "/machine.ini", std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << ini.str();
    if (!out) return false;
  }
  std::string reg = dir + "/registry.reg";
  if (!fs::exists(reg, ec)) {
    std::ofstream out(reg, std::ios::binary);
    out << "REGEDIT4\r\n\r\n";
  }
  return true;
}

bool OpenMachine(const std::string& dir) {
  triedEnvironment = true;
  detail::State& s = RawState();
  MachineSpec desc;
  bool ok = ReadMachineIni(dir + "/machine.ini", desc);
  s.open = ok;
  s.dir = ok ? dir : std::string();
  s.desc = ok ? desc : MachineSpec{};
  if (!ok) s.desc.drives.clear();
  s.currentDir = "C:\\";
  s.fileApisAnsi = true;
  ClearFaults();
  detail::ResetFileState();
  detail::LoadRegistry();
  return ok;
}

const std::string& MachineDir() { return detail::Machine().dir; }
const MachineSpec& Machine() { return detail::Machine().desc; }

namespace detail {

State& Machine() {
  State& s = RawState();
  if (!s.open && !triedEnvironment) {
    triedEnvironment = true;
    s.desc.drives.clear();
    s.currentDir = "C:\\";
    if (const char* env = std::getenv("RECYCLE_MACHINE"); env && *env) emu::OpenMachine(env);
  }
  return s;
}

const DriveSpec* FindDrive(char letter) {
  letter = (char)toupper((unsigned char)letter);
  for (const auto& d : Machine().desc.drives)
    if (toupper((unsigned char)d.letter) == letter) return &d;
  return nullptr;
}

std::string DriveFolder(char letter) {
  const DriveSpec* d = FindDrive(letter);
  if (!d) return "";
  std::string folder = !d->folder.empty() && d->folder[0] == '/' ? d->folder
                                                                 : Machine().dir + "/" + d->folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace detail
}  // namespace emu
