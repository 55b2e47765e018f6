#include "tests/test_machine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TestMachine::TestMachine(const emu::MachineSpec& desc) : Desc(desc) {
  std::string tmpl = (fs::temp_directory_path() / "rbtest-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  Dir = made ? made : tmpl;
  if (Desc.drives.empty()) Desc.drives.push_back({'C', DRIVE_FIXED, "drives/C"});
  emu::WriteMachine(Dir, Desc);
  emu::OpenMachine(Dir);
}

TestMachine::~TestMachine() {
  std::error_code ec;
  fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(Dir, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(Dir, ec);
}

std::string TestMachine::Drive(char letter) const {
  for (const auto& d : Desc.drives)
    if (d.letter == letter)
      return d.folder.size() && d.folder[0] == '/' ? d.folder : Dir + "/" + d.folder;
  return Dir + "/drives/" + std::string(1, letter);
}

static std::string Slashes(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

void TestMachine::File(char letter, const std::string& relPath,
                       const std::string& content) const {
  fs::path p = fs::path(Drive(letter)) / Slashes(relPath);
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

void TestMachine::Folder(char letter, const std::string& relPath) const {
  fs::create_directories(fs::path(Drive(letter)) / Slashes(relPath));
}

emu::MachineSpec Win98Spec() {
  emu::MachineSpec s;
  s.platformId = VER_PLATFORM_WIN32_WINDOWS;
  s.majorVersion = 4;
  s.minorVersion = 10;
  s.shell32Version = "4.72.3110.1";
  s.drives = {{'C', DRIVE_FIXED, "drives/C"}};
  return s;
}

emu::MachineSpec WinNtSpec() {
  emu::MachineSpec s;
  s.platformId = VER_PLATFORM_WIN32_NT;
  s.majorVersion = 4;
  s.minorVersion = 0;
  s.buildNumber = 1381;
  s.shell32Version = "4.0.1381.4";
  s.drives = {{'C', DRIVE_FIXED, "drives/C"}};
  return s;
}
