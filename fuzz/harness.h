// Shared by the fuzz targets: throw-away machines that last as long as the
// process, a picture of a folder tree that tells whether anything on disk
// changed, and the check that stops a run, naming the broken rule, so that
// libFuzzer keeps the input that broke it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/emu/machine.h"

namespace fuzz {

[[noreturn]] void Broken(const char* rule, const std::string& detail);

#define FUZZ_CHECK(condition, detail)                             \
  do {                                                            \
    if (!(condition)) ::fuzz::Broken(#condition, (detail));       \
  } while (0)

// A fresh machine folder under the temporary directory, written from `desc`
// with `registry` as its registry.reg, removed when the process exits.
std::string MakeMachine(const emu::MachineSpec& desc, const std::string& registry);

// A registry.reg holding the module's nine settings, so that a start-up
// writes nothing: PathToRecycled as given, view mode 4, confirmations on.
std::string SettingsRegistry(const std::string& pathToRecycled);

// Every file and folder below `dir`: path, kind, size, modification time and
// the contents of files.
struct DiskEntry {
  std::string path;
  bool folder = false;
  uintmax_t size = 0;
  int64_t modified = 0;
  std::string content;
  bool operator==(const DiskEntry&) const = default;
};
std::vector<DiskEntry> Snapshot(const std::string& dir);
// What differs between two pictures, for the message of a broken rule.
std::string Difference(const std::vector<DiskEntry>& before, const std::vector<DiskEntry>& after);

// True when a zero byte ends the text within `size` bytes.
bool EndsWithin(const char* text, size_t size);

// Writes a file (POSIX path), replacing it.
void WriteFile(const std::string& path, const void* data, size_t size);

}  // namespace fuzz
