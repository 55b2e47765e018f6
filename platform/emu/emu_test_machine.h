// A throw-away machine for tests: a fresh folder under the temporary
// directory, written from a machine description and opened for this process.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/emu/machine.h"

struct EmuMachine {
  explicit EmuMachine(emu::MachineSpec desc = {}) : Desc(std::move(desc)) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rbemu-XXXXXX").string();
    Dir = mkdtemp(tmpl.data()) ? tmpl : std::string();
    if (Desc.drives.empty()) Desc.drives = {{'C', DRIVE_FIXED, "drives/C"}};
    emu::WriteMachine(Dir, Desc);
    emu::OpenMachine(Dir);
  }
  ~EmuMachine() {
    // Tests leave read-only files and folders behind: make them removable.
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(Dir, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(Dir, ec);
  }

  // POSIX path below a drive folder; `rel` in UTF-8 with forward or
  // backward slashes.
  std::string Host(char letter, std::string rel = "") const {
    std::string base = Dir + "/drives/" + std::string(1, letter);
    for (const auto& d : Desc.drives)
      if (d.letter == letter) base = d.folder[0] == '/' ? d.folder : Dir + "/" + d.folder;
    for (char& c : rel)
      if (c == '\\') c = '/';
    return rel.empty() ? base : base + "/" + rel;
  }
  void File(char letter, const std::string& rel, const std::string& content = "") const {
    std::filesystem::path p = Host(letter, rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  void Folder(char letter, const std::string& rel) const {
    std::filesystem::create_directories(Host(letter, rel));
  }
  std::string Read(char letter, const std::string& rel) const {
    std::ifstream in(Host(letter, rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(char letter, const std::string& rel) const {
    return std::filesystem::exists(Host(letter, rel));
  }

  std::string Dir;
  emu::MachineSpec Desc;
};
