// Fuzz target: the settings start-up (SetStartupInfo) from fuzzed registry
// values, on a small Windows 98 machine whose C: holds a RECYCLED folder.
// The input is text, one line per setting in the order they are read
// (AddToDisksMenu, DisksMenuDigit, PathToRecycled, EnableConfirmation,
// AutomaticPathDetect, UseStdEmptyRecycle, AutoSavePanelMode,
// RecyclePanelMode, DebugMode); the first character of a line says how the
// rest is stored:
//   S  text (REG_SZ with its zero byte)     N  REG_SZ without a zero byte
//   B  REG_BINARY     D  REG_DWORD (any length)
//   T  the type in the next two hexadecimal digits, then the data
//   F  text that cannot be read (an injected access denial)
//   W  nothing stored, and writing it fails
//   anything else, or no line: nothing stored
// A tenth line "K" makes the whole settings key unreadable.
//
// Rules checked beyond "no crash":
//  - a stored value with a text is kept as it is (bytes and type), but for
//    PathToRecycled replaced by discovery under AutomaticPathDetect;
//  - a value that cannot be read is not written, and runs on its default;
//  - a value that is absent or stored empty gets its default written (as
//    text) and used when the start goes through the defaults branch, and is
//    left alone otherwise;
//  - numbers in memory are the stored texts' decimal values;
//  - PathToRecycled ends inside its buffer, and the recycle folder table
//    holds exactly its entries: none empty, none holding a separator.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "fuzz/module_access.h"
#include "recycle/path_list.h"
#include "settings/number_text.h"
#include "settings/startup.h"

namespace {

const char kKey[] = "Software\\Far\\Plugins\\RecycledPanel";
const char* const kNames[9] = {"AddToDisksMenu",     "DisksMenuDigit",      "PathToRecycled",
                               "EnableConfirmation", "AutomaticPathDetect", "UseStdEmptyRecycle",
                               "AutoSavePanelMode",  "RecyclePanelMode",    "DebugMode"};
const char* const kDefaults[9] = {"1", "1", "C:\\RECYCLED;", "1", "0", "0", "0", "4", "0"};
const int kPath = 2, kViewMode = 7, kAutoDetect = 4;

struct Stored {
  DWORD type;
  std::string data;
  bool operator==(const Stored&) const = default;
};

std::optional<Stored> ReadStored(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  DWORD size = 0, type = 0;
  std::optional<Stored> out;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    std::string data(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
        ERROR_SUCCESS)
      out = Stored{type, data.substr(0, size)};
  }
  RegCloseKey(key);
  return out;
}

int MemoryNumber(int i) {
  const int Settings::*fields[9] = {&Settings::AddToDisksMenu,      &Settings::DisksMenuDigit,
                                    nullptr,                        &Settings::EnableConfirmation,
                                    &Settings::AutomaticPathDetect, &Settings::UseStdEmptyRecycle,
                                    &Settings::AutoSavePanelMode,   &Settings::RecyclePanelMode,
                                    &Settings::DebugMode};
  return Opt.*fields[i];
}

const std::string& MachineDir() {
  static const std::string dir = [] {
    std::string d = fuzz::MakeMachine(emu::MachineSpec{}, "REGEDIT4\r\n\r\n");
    std::filesystem::create_directories(d + "/drives/C/RECYCLED");
    return d;
  }();
  return dir;
}

std::string Hex(const std::string& s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02x", c);
    out += b;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8 * 1024) return 0;
  std::vector<std::string> lines;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start <= text.size() && lines.size() < 10;) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lines.resize(10);

  // A fresh registry with the values as the input stores them.
  const std::string empty = "REGEDIT4\r\n\r\n";
  fuzz::WriteFile(MachineDir() + "/registry.reg", empty.data(), empty.size());
  if (!emu::OpenMachine(MachineDir())) fuzz::Broken("OpenMachine", emu::MachineError());
  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  bool unreadable[9] = {}, unwritable[9] = {};
  for (int i = 0; i < 9; ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    if (line.empty()) continue;
    std::string rest = line.substr(1);
    DWORD type = REG_SZ;
    switch (line[0]) {
      case 'S': rest.push_back('\0'); break;
      case 'N': break;
      case 'B': type = REG_BINARY; break;
      case 'D': type = REG_DWORD; break;
      case 'T':
        if (rest.size() < 2) continue;
        type = static_cast<DWORD>(std::strtoul(rest.substr(0, 2).c_str(), nullptr, 16));
        rest = rest.substr(2);
        break;
      case 'F': rest.push_back('\0'); unreadable[i] = true; break;
      case 'W': unwritable[i] = true; continue;
      default: continue;
    }
    RegSetValueExA(key, kNames[i], 0, type, reinterpret_cast<const BYTE*>(rest.data()),
                   static_cast<DWORD>(rest.size()));
  }
  RegCloseKey(key);
  std::optional<Stored> before[9];
  std::string texts[9];  // as the start-up reads them: to the first zero byte
  bool missing[9];
  for (int i = 0; i < 9; ++i) {
    before[i] = ReadStored(kNames[i]);
    if (before[i]) texts[i] = before[i]->data.c_str();
  }

  const bool keyUnreadable = lines[9] == "K";
  for (int i = 0; i < 9; ++i) {
    if (unreadable[i] || keyUnreadable)
      emu::InjectFault({emu::Call::RegQueryValue, std::string("RecycledPanel\\") + kNames[i], 0, -1,
                        ERROR_ACCESS_DENIED});
    if (unreadable[i] || keyUnreadable) unreadable[i] = true;
    if (unwritable[i])
      emu::InjectFault({emu::Call::RegSetValue, std::string("RecycledPanel\\") + kNames[i], 0, -1,
                        ERROR_ACCESS_DENIED});
  }

  for (int i = 0; i < 9; ++i) missing[i] = !unreadable[i] && texts[i].empty();

  ModuleSession session;
  emu::ClearFaults();

  // What the reads gave, and so whether this start took the defaults branch.
  char storedList[kPathTextSize];
  CopyWholeEntries(storedList, sizeof(storedList), texts[kPath].c_str());
  std::string readList = unreadable[kPath] || missing[kPath] ? "" : storedList;
  int readViewMode = unreadable[kViewMode] ? 4 : TextToNumber(texts[kViewMode].substr(0, 1023).c_str());
  const bool defaults = readList.empty() || readViewMode == 0;
  int readAutoDetect = unreadable[kAutoDetect] ? 0 : TextToNumber(texts[kAutoDetect].substr(0, 1023).c_str());
  if (defaults && missing[kAutoDetect]) readAutoDetect = 0;
  const bool rediscovered = !defaults && readAutoDetect != 0;

  std::string inputs;
  for (int i = 0; i < 9; ++i)
    inputs += std::string(kNames[i]) + (unreadable[i] ? " unreadable" : "") +
              (unwritable[i] ? " unwritable" : "") + ": " +
              (before[i] ? std::to_string(before[i]->type) + " " + Hex(before[i]->data) : "absent") +
              "\n";
  for (int i = 0; i < 9; ++i) {
    std::optional<Stored> after = ReadStored(kNames[i]);
    const std::string what = std::string(kNames[i]) + "\n" + inputs;
    const bool written = defaults && missing[i] && !unwritable[i];
    if (i == kPath && rediscovered && !unwritable[i]) {
      FUZZ_CHECK(after && after->type == REG_SZ && after->data.c_str() == std::string(Opt.PathToRecycled),
                 "rediscovered list not stored: " + what);
    } else if (written) {
      FUZZ_CHECK(after && after->type == REG_SZ && after->data == std::string(kDefaults[i]) + '\0',
                 "default not written: " + what);
    } else {
      FUZZ_CHECK(after == before[i], "stored value changed: " + what);
    }
    if (i == kPath) {
      FUZZ_CHECK(fuzz::EndsWithin(Opt.PathToRecycled, sizeof(Opt.PathToRecycled)),
                 "PathToRecycled runs past its buffer");
      std::string expected = unreadable[i] || missing[i] || rediscovered ? kDefaults[i] : storedList;
      FUZZ_CHECK(expected == Opt.PathToRecycled, std::string("PathToRecycled in memory: ") +
                                                     Opt.PathToRecycled + "\n" + what);
      continue;
    }
    int expected = unreadable[i] || (missing[i] && defaults)
                       ? TextToNumber(kDefaults[i])
                       : TextToNumber(texts[i].substr(0, 1023).c_str());
    FUZZ_CHECK(MemoryNumber(i) == expected,
               "in memory " + std::to_string(MemoryNumber(i)) + ", expected " +
                   std::to_string(expected) + ": " + what);
  }

  // The recycle folder table: exactly the list's entries.
  std::vector<std::string> entries;
  std::string current;
  for (const char* p = Opt.PathToRecycled;; ++p) {
    if (!*p || IsPathListSeparator(*p)) {
      if (!current.empty()) entries.push_back(current);
      current.clear();
      if (!*p) break;
    } else {
      current += *p;
    }
  }
  FUZZ_CHECK(Folders.Count == static_cast<int>(entries.size()), "table count");
  for (int i = 0; i < Folders.Count; ++i)
    FUZZ_CHECK(Folders.Paths && Folders.Paths[i] && entries[static_cast<size_t>(i)] == Folders.Paths[i],
               "table entry " + std::to_string(i));
  session.End();
  std::error_code ec;
  std::filesystem::remove(MachineDir() + "/drives/C/Trove.Dbg", ec);
  return 0;
}
