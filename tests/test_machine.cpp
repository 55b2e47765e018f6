/*
 * Gives each test a throwaway emulated machine in a new temporary directory. The constructor
 * writes the machine description there and opens it, the helpers map drive letters and backslash
 * paths onto folders under that directory, and the destructor clears the shell clock and deletes
 * the directory. Free helpers read whole files, locate sample files, run a shell delete and pick a
 * machine description by platform.
 */
#include "tests/test_machine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

TestMachine::TestMachine(emu::MachineSpec desc) : Desc(std::move(desc)) {
  std::string tmpl = (fs::temp_directory_path() / "rbemu-XXXXXX").string();
  // mkdtemp fills the X's of tmpl in place; Dir stays empty when it fails.
  Dir = mkdtemp(tmpl.data()) ? tmpl : std::string();
  // With no drives given, C is a fixed drive at drives/C.
  if (Desc.drives.empty()) Desc.drives = {{'C', DRIVE_FIXED, "drives/C"}};
  emu::WriteMachine(Dir, Desc);
  emu::OpenMachine(Dir);
}

TestMachine::~TestMachine() {
  emu::SetShellClock(nullptr);
  // Tests leave read-only files and folders behind: make them removable.
  std::error_code ec;
  // Owner permissions are added to each entry before removal; the error_code overloads keep
  // failures from throwing out of the destructor.
  fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(Dir, ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(Dir, ec);
}

// A drive's folder is absolute when it starts with '/' and otherwise relative to Dir; an unlisted
// letter falls back to drives/<letter>, and the last matching drive wins. For example, ('C',
// "RECYCLED\\Dc1") on the default drive gives Dir/drives/C/RECYCLED/Dc1.
std::string TestMachine::Host(char letter, std::string rel) const {
  std::string base = Dir + "/drives/" + std::string(1, letter);
  for (const auto& d : Desc.drives)
    if (d.letter == letter) base = d.folder[0] == '/' ? d.folder : Dir + "/" + d.folder;
  for (char& c : rel)
    if (c == '\\') c = '/';
  return rel.empty() ? base : base + "/" + rel;
}

void TestMachine::File(char letter, const std::string& rel, const std::string& content) const {
  fs::path p = Host(letter, rel);
  // Missing parent folders are created first.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

void TestMachine::File(char letter, const std::string& rel, size_t bytes) const {
  File(letter, rel, std::string(bytes, 'x'));
}

void TestMachine::Folder(char letter, const std::string& rel) const {
  fs::create_directories(Host(letter, rel));
}

std::string TestMachine::Read(char letter, const std::string& rel) const {
  return ReadWholeFile(Host(letter, rel)).value_or("");
}

bool TestMachine::Exists(char letter, const std::string& rel) const {
  return fs::exists(Host(letter, rel));
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SamplesDir() {
  // The environment variable takes precedence over the built-in path.
  if (const char* dir = std::getenv("RB_SAMPLES_DIR")) return dir;
  return RB_TEST_SAMPLES;
}

std::string SampleFile(const std::string& name) {
  return ReadWholeFile(SamplesDir() + "/" + name).value_or("");
}

int Recycle(const std::string& ansiPath, FILEOP_FLAGS flags) {
  std::string list = ansiPath;
  // SHFileOperationA reads a list that ends with an extra zero; c_str supplies the second zero
  // after this one.
  list.push_back('\0');
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = list.c_str();
  op.fFlags = flags;
  return SHFileOperationA(&op);
}

emu::MachineSpec WithShell(DWORD platform, const char* shell32, std::vector<emu::DriveSpec> drives) {
  // The Windows platform picks win98 and any other picks winxp; the description's drives are
  // replaced only when some are given.
  emu::MachineSpec desc = emu::MachineDesc(platform == VER_PLATFORM_WIN32_WINDOWS ? "win98" : "winxp");
  desc.shell32Version = shell32;
  if (!drives.empty()) desc.drives = std::move(drives);
  return desc;
}
