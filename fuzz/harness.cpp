/*
 * Implements the shared fuzz helpers. Every folder made by MakeMachine is recorded in a
 * process-wide list that is removed at exit. Snapshot walks a tree into entries sorted by path,
 * and Difference matches two such pictures by path to name what was added, changed or removed.
 * Broken prints the rule and aborts, which ends the run.
 */
#include "fuzz/harness.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// Function-local, so the list is built on first use whatever the order of static initialisation.
std::vector<std::string>& MadeFolders() {
  static std::vector<std::string> folders;
  return folders;
}

void RemoveMadeFolders() {
  std::error_code ec;
  for (const auto& dir : MadeFolders()) fs::remove_all(dir, ec);
}

}  // namespace

void Broken(const char* rule, const std::string& detail) {
  std::fprintf(stderr, "\n== broken rule: %s\n%s\n", rule, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string MakeMachine(const emu::MachineSpec& desc, const std::string& registry) {
  // Registered only while the list is still empty, that is, on the first call, so the removal is
  // queued once.
  if (MadeFolders().empty()) std::atexit(RemoveMadeFolders);
  std::string tmpl = (fs::temp_directory_path() / "rbfuzz-XXXXXX").string();
  // mkdtemp replaces the six X's in place, which is why the name is held in a writable string.
  if (!mkdtemp(tmpl.data())) Broken("mkdtemp", "no temporary folder");
  MadeFolders().push_back(tmpl);
  if (!emu::WriteMachine(tmpl, desc)) Broken("WriteMachine", tmpl);
  WriteFile(tmpl + "/registry.reg", registry.data(), registry.size());
  return tmpl;
}

std::string SettingsRegistry(const std::string& pathToRecycled) {
  std::string text =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Far\\Plugins\\RecycledPanel]\r\n";
  const std::pair<const char*, std::string> values[] = {
      {"AddToDisksMenu", "1"},     {"DisksMenuDigit", "1"},
      {"PathToRecycled", pathToRecycled}, {"EnableConfirmation", "1"},
      {"AutomaticPathDetect", "0"}, {"UseStdEmptyRecycle", "0"},
      {"AutoSavePanelMode", "0"},  {"RecyclePanelMode", "4"},
      {"DebugMode", "0"}};
  for (const auto& [name, value] : values) {
    std::string quoted;
    for (char c : value) {
      // Backslashes and quotes get a leading backslash, so C:\RECYCLED is written as C:\\RECYCLED.
      if (c == '\\' || c == '"') quoted += '\\';
      quoted += c;
    }
    text += std::string("\"") + name + "\"=\"" + quoted + "\"\r\n";
  }
  return text + "\r\n";
}

std::vector<DiskEntry> Snapshot(const std::string& dir) {
  std::vector<DiskEntry> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    DiskEntry e;
    e.path = it->path().string();
    struct stat st {};
    // lstat describes a link instead of following it; an entry that cannot be read is left out.
    if (::lstat(e.path.c_str(), &st) != 0) continue;
    e.folder = S_ISDIR(st.st_mode);
    e.size = e.folder ? 0 : static_cast<uintmax_t>(st.st_size);
    e.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (!e.folder) {
      std::ifstream in(e.path, std::ios::binary);
      e.content.assign(std::istreambuf_iterator<char>(in), {});
    }
    entries.push_back(std::move(e));
  }
  // Sorted by path so that two pictures of the same tree compare equal with ==.
  std::sort(entries.begin(), entries.end(),
            [](const DiskEntry& a, const DiskEntry& b) { return a.path < b.path; });
  return entries;
}

std::string Difference(const std::vector<DiskEntry>& before, const std::vector<DiskEntry>& after) {
  std::map<std::string, const DiskEntry*> old;
  for (const auto& e : before) old[e.path] = &e;
  std::string out;
  for (const auto& e : after) {
    auto it = old.find(e.path);
    if (it == old.end()) out += "added: " + e.path + "\n";
    else if (!(*it->second == e)) out += "changed: " + e.path + "\n";
    // Each matched path is erased, so whatever remains in `old` afterwards was removed.
    if (it != old.end()) old.erase(it);
  }
  for (const auto& [path, e] : old) out += "removed: " + path + "\n";
  return out;
}

// Gives false for a null text.
bool EndsWithin(const char* text, size_t size) { return text && std::memchr(text, 0, size); }

void WriteFile(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
