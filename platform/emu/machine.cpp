// The machine folder: its description (machine.ini), opening a machine and
// the process-wide state that every emulated call shares.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/emu/internal.h"

namespace fs = std::filesystem;

namespace emu {
namespace {

// The one State behind every call. Reading it here does not open a machine from the environment,
// unlike detail::Machine.
detail::State& RawState() {
  static detail::State state;
  return state;
}

// Set once a machine has been opened or the environment has been consulted, so RECYCLE_MACHINE is
// read at most once.
bool triedEnvironment = false;

// The name ParseDriveType accepts for a type. Null for any other number, which is then written as
// digits.
const char* TypeName(UINT type) {
  switch (type) {
    case DRIVE_REMOVABLE: return "removable";
    case DRIVE_CDROM: return "cdrom";
    case DRIVE_REMOTE: return "remote";
    case DRIVE_RAMDISK: return "ramdisk";
    case DRIVE_FIXED: return "fixed";
    default: return nullptr;
  }
}

// A line of only spaces, tabs or carriage returns becomes empty.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A whole number that fits 32 bits: decimal, or hexadecimal after "0x".
// Nothing else may follow it.
bool ParseDword(const std::string& s, DWORD& out) {
  size_t i = 0;
  int base = 10;
  // The size must exceed 2, so a bare "0x" stays decimal and then fails at the 'x'. For example,
  // "0x1F" gives 31.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    i = 2;
  }
  // An empty string, or "0x" followed by nothing, is refused.
  if (i >= s.size()) return false;
  uint64_t value = 0;
  for (; i < s.size(); ++i) {
    int digit;
    char c = s[i];
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    value = value * (uint64_t)base + (uint64_t)digit;
    // Checked after every digit, so value never exceeds 0xFFFFFFFF * 16 + 15 and the uint64_t
    // cannot wrap.
    if (value > 0xFFFFFFFFull) return false;
  }
  out = (DWORD)value;
  return true;
}

// Accepts a named type or any 32-bit number, so unknown types can still be described.
bool ParseDriveType(const std::string& name, UINT& type) {
  if (name == "fixed") type = DRIVE_FIXED;
  else if (name == "removable") type = DRIVE_REMOVABLE;
  else if (name == "cdrom") type = DRIVE_CDROM;
  else if (name == "remote") type = DRIVE_REMOTE;
  else if (name == "ramdisk") type = DRIVE_RAMDISK;
  else {
    DWORD n = 0;
    if (!ParseDword(name, n)) return false;
    type = (UINT)n;
  }
  return true;
}

// "major.minor.build.revision", one to four parts, each 0..65535.
bool ValidShellVersion(const std::string& text) {
  // An empty version is allowed and is stored as given.
  if (text.empty()) return true;
  int parts = 0;
  size_t pos = 0;
  while (true) {
    size_t dot = text.find('.', pos);
    std::string part = text.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
    DWORD n = 0;
    // The digit check refuses "0x10" that ParseDword alone would take. Empty parts fail, which
    // covers "1..2" and a trailing dot. parts is counted only after the earlier checks pass, so
    // "1.2.3.4.5" fails at its fifth part.
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos ||
        !ParseDword(part, n) || n > 0xFFFF || ++parts > 4)
      return false;
    if (dot == std::string::npos) return true;
    pos = dot + 1;
  }
}

bool ValidCodePage(DWORD cp) {
  // 0 to 3 stand for "the system's own" code pages and name none here.
  return cp > 3 && detail::IsKnownCodePage((UINT)cp);
}

// Used by WriteMachine when a description names no drives.
std::vector<DriveSpec> DefaultDrives() { return {{'C', DRIVE_FIXED, "drives/C"}}; }

// The whole of a file that must be there: false with the reason otherwise.
// A folder or anything else that is not a plain file cannot be read as one.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& reason) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  // A folder or device opens as a stream on POSIX but is not a file to read here.
  if (!S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a plain file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    reason = "read error";
    return false;
  }
  text = content.str();
  return true;
}

// Where each drive of a description was given, for messages about it.
struct DriveLines {
  // Indexed by letter minus 'A'. 0 means the drive came from no line of the text.
  int line[26] = {};
};

bool ParseMachineText(const std::string& text, MachineSpec& desc, std::string& error,
                      DriveLines* where) {
  // drives is cleared as well, so a text without drive lines gives no drives, whatever
  // MachineSpec{} holds.
  desc = MachineSpec{};
  desc.drives.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  auto fail = [&](const std::string& reason) {
    error = "machine.ini line " + std::to_string(number) + ": " + reason;
    return false;
  };
  // number counts every line, blank and comment ones too, so messages point at the real line.
  while (std::getline(in, raw)) {
    ++number;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // After trimming, so a zero byte anywhere inside the line is reported.
    if (line.find('\0') != std::string::npos) return fail("holds a zero byte");
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected key=value, got \"" + line + "\"");
    std::string key = Trim(line.substr(0, eq));
    std::string value = Trim(line.substr(eq + 1));
    // Returns false through fail, so callers simply return its result.
    auto number32 = [&](DWORD& field) {
      if (ParseDword(value, field)) return true;
      return fail(key + ": \"" + value + "\" is not a number of 0 to 4294967295");
    };
    if (key == "platform") {
      if (!number32(desc.platformId)) return false;
    } else if (key == "major") {
      if (!number32(desc.majorVersion)) return false;
    } else if (key == "minor") {
      if (!number32(desc.minorVersion)) return false;
    } else if (key == "build") {
      if (!number32(desc.buildNumber)) return false;
    } else if (key == "shell32.version") {
      if (!ValidShellVersion(value))
        return fail("shell32.version: \"" + value +
                    "\" is not empty nor up to four numbers of 0 to 65535 joined by dots");
      desc.shell32Version = value;
    } else if (key == "shell32.SHEmptyRecycleBinA") {
      if (value != "0" && value != "1")
        return fail("shell32.SHEmptyRecycleBinA: \"" + value + "\" is neither 0 nor 1");
      desc.shell32HasEmptyRecycleBin = value == "1";
    } else if (key == "codepage.ansi" || key == "codepage.oem") {
      DWORD cp = 0;
      if (!number32(cp)) return false;
      if (!ValidCodePage(cp)) return fail(key + ": " + value + " is not a code page this system knows");
      (key == "codepage.ansi" ? desc.ansiCodePage : desc.oemCodePage) = (UINT)cp;
    } else if (key == "user.sid") {
      desc.userSid = value;
    } else if (key.rfind("drive.", 0) == 0) {
      // drive.D=<type>,<folder>
      if (key.size() != 7 || !isalpha((unsigned char)key[6]) || (unsigned char)key[6] >= 0x80)
        return fail("\"" + key + "\" names no drive letter A to Z");
      DriveSpec d;
      d.letter = (char)toupper((unsigned char)key[6]);
      size_t comma = value.find(',');
      std::string type = Trim(value.substr(0, comma));
      if (!ParseDriveType(type, d.type))
        return fail(key + ": drive type \"" + type +
                    "\" is not fixed, removable, cdrom, remote, ramdisk or a number of 0 to "
                    "4294967295");
      // With no comma the folder defaults to "drives/<letter>". A comma with nothing after it
      // fails below.
      d.folder = comma == std::string::npos ? "drives/" + std::string(1, d.letter)
                                            : Trim(value.substr(comma + 1));
      if (d.folder.empty()) return fail(key + ": no folder after the comma");
      // A later line for the same letter replaces the earlier drive and moves it to the end of the
      // list.
      std::erase_if(desc.drives, [&](const DriveSpec& o) { return o.letter == d.letter; });
      desc.drives.push_back(d);
      if (where) where->line[d.letter - 'A'] = number;
    }
    // Other keys are left for other versions of this description.
  }
  return true;
}

// A folder starting with '/' is taken as it is. Any other folder lies under the machine folder.
std::string DriveFolderOf(const std::string& dir, const DriveSpec& d) {
  return !d.folder.empty() && d.folder[0] == '/' ? d.folder : dir + "/" + d.folder;
}

}  // namespace

// Writes the keys ParseMachineText reads, so the text it gives parses back to the same
// description.
std::string MachineDescriptionText(const MachineSpec& desc) {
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
    const char* type = TypeName(d.type);
    ini << "drive." << letter << "=" << (type ? type : std::to_string(d.type)) << "," << d.folder
        << "\n";
  }
  return ini.str();
}

// create_directories errors are ignored here. A missing drive folder is reported later by
// OpenMachine.
bool WriteMachine(const std::string& dir, const MachineSpec& given) {
  MachineSpec desc = given;
  if (desc.drives.empty()) desc.drives = DefaultDrives();
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (const auto& d : desc.drives) fs::create_directories(DriveFolderOf(dir, d), ec);
  std::string ini = MachineDescriptionText(desc);
  {
    std::ofstream out(dir + "/machine.ini", std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << ini;
    if (!out) return false;
  }
  std::string reg = dir + "/registry.reg";
  // An existing registry is kept, so rewriting a description does not lose its values.
  if (!fs::exists(reg, ec)) {
    std::ofstream out(reg, std::ios::binary);
    out << "REGEDIT4\r\n\r\n";
  }
  return true;
}

bool ParseMachineDescription(const std::string& text, MachineSpec& desc, std::string& error) {
  return ParseMachineText(text, desc, error, nullptr);
}

// Whatever the outcome, the state is reset, faults are cleared and file state is reset. On
// failure, the reason is in MachineError.
bool OpenMachine(const std::string& dir) {
  triedEnvironment = true;
  detail::State& s = RawState();
  std::string& error = s.error;
  error.clear();
  MachineSpec desc;
  std::string text, reason;
  DriveLines where;
  bool ok = ReadWholeFile(dir + "/machine.ini", text, reason);
  if (!ok) error = dir + "/machine.ini: cannot be read: " + reason;
  // ParseMachineText runs only when the file was read, so the read reason is not overwritten.
  ok = ok && ParseMachineText(text, desc, error, &where);
  // A drive must lie somewhere: a letter pointing at nothing would make
  // every call on it fail far from the cause.
  for (size_t i = 0; ok && i < desc.drives.size(); ++i) {
    const DriveSpec& d = desc.drives[i];
    std::string folder = DriveFolderOf(dir, d);
    struct stat st {};
    bool exists = ::stat(folder.c_str(), &st) == 0;
    // A path that exists but is not a folder gets its own message.
    if (!exists || !S_ISDIR(st.st_mode)) {
      error = "machine.ini line " + std::to_string(where.line[d.letter - 'A']) + ": drive " +
              std::string(1, d.letter) + ": folder " + folder +
              (exists ? " is not a folder" : " does not exist");
      ok = false;
    }
  }
  // At most two passes. If the registry fails to load for an opened machine, the second pass
  // leaves a closed machine with no drives. A pass that starts with ok false always ends after
  // itself.
  for (int attempt = 0; attempt < 2; ++attempt) {
    s.open = ok;
    s.dir = ok ? dir : std::string();
    s.desc = ok ? desc : MachineSpec{};
    // MachineSpec{} may hold drives, and a closed machine must have none.
    if (!ok) s.desc.drives.clear();
    s.currentDir = "C:\\";
    s.fileApisAnsi = true;
    ClearFaults();
    detail::ResetFileState();
    // On failure, LoadRegistry fills error, which stays as the reason OpenMachine returns false.
    if (detail::LoadRegistry(error) || !ok) break;
    // A registry that cannot be taken as written leaves no machine open.
    ok = false;
  }
  return ok;
}

const std::string& MachineError() { return RawState().error; }

const std::string& MachineDir() { return detail::Machine().dir; }
const MachineSpec& Machine() { return detail::Machine().desc; }

namespace detail {

// On first use with no machine open, opens the folder named by RECYCLE_MACHINE. An unset or empty
// variable leaves no drives and current directory "C:\".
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

// Letters match without regard to case. Null when the machine has no such drive.
const DriveSpec* FindDrive(char letter) {
  letter = (char)toupper((unsigned char)letter);
  for (const auto& d : Machine().desc.drives)
    if (toupper((unsigned char)d.letter) == letter) return &d;
  return nullptr;
}

// Trailing slashes are dropped, but a lone "/" is kept. An unmapped letter gives "".
std::string DriveFolder(char letter) {
  const DriveSpec* d = FindDrive(letter);
  if (!d) return "";
  std::string folder = DriveFolderOf(Machine().dir, *d);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace detail
}  // namespace emu
