#include "tests/windows_place.h"

#include <cstdio>
#include <cstdlib>

#if !defined(_WIN32)
#include "tests/test_machine.h"
#endif

namespace {

const char kFolder[] = "RbRules";

// Removes a folder with everything in it, through the Win32 calls.
void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = dir + "\\" + name;
      // Clearing the attributes first lets read-only or system entries be deleted or descended
      // into.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  // Runs even when the find failed, such as for a folder that does not exist, in which case the
  // removal simply fails and nothing is reported.
  RemoveDirectoryA(dir.c_str());
}

void Reset() {
  // The A calls then take and return paths in the ANSI code page, and relative paths resolve
  // against C:\.
  SetFileApisToANSI();
  SetCurrentDirectoryA("C:\\");
}

}  // namespace

#if defined(_WIN32)
struct WindowsPlace::Machine {};

WindowsPlace::WindowsPlace(const char* machine) {
  const char* running = std::getenv("RB_MACHINE");
  // An unset RB_MACHINE leaves here_ false, so every WINDOWS_PLACE test returns at once.
  here_ = running && std::string(running) == machine;
  if (!here_) return;
  Reset();
  // C() ends in a backslash ("C:\RbRules\"), so dropping the last character gives the folder path
  // itself, to which RemoveTree appends "\*".
  RemoveTree(C().substr(0, C().size() - 1));
  RemoveTree(D().substr(0, D().size() - 1));
  CreateDirectoryA(C().c_str(), nullptr);
  CreateDirectoryA(D().c_str(), nullptr);
}

WindowsPlace::~WindowsPlace() {
  if (!here_) return;
  Reset();
  RemoveTree(C().substr(0, C().size() - 1));
  RemoveTree(D().substr(0, D().size() - 1));
}

bool WindowsPlace::UnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  // Wine's ntdll exports wine_get_version and Windows' does not, so a found export marks Wine.
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool WindowsPlace::DrivesOnTwoDevices() {
  const char* same = std::getenv("RB_D_SAME_DEVICE");
  // Only a Wine run with RB_D_SAME_DEVICE starting with '1' reports a single device.
  return !(UnderWine() && same && *same == '1');
}
#else
struct WindowsPlace::Machine {
  explicit Machine(emu::MachineSpec desc) : m(std::move(desc)) {}
  TestMachine m;
};

namespace {
emu::MachineSpec WithDriveD(const char* machine) {
  emu::MachineSpec desc = emu::MachineDesc(machine);
  desc.drives.push_back({'D', DRIVE_FIXED, "drives/D"});
  return desc;
}
}  // namespace

WindowsPlace::WindowsPlace(const char* machine)
    : machine_(std::make_unique<Machine>(WithDriveD(machine))) {
  // The constructor of Machine has already opened the emulated machine, so these calls land in its
  // drive folders.
  CreateDirectoryA(C().c_str(), nullptr);
  CreateDirectoryA(D().c_str(), nullptr);
}

WindowsPlace::~WindowsPlace() { Reset(); }

bool WindowsPlace::UnderWine() { return false; }
bool WindowsPlace::DrivesOnTwoDevices() { return true; }
#endif

std::string WindowsPlace::C(const std::string& rel) { return std::string("C:\\") + kFolder + "\\" + rel; }
std::string WindowsPlace::D(const std::string& rel) { return std::string("D:\\") + kFolder + "\\" + rel; }

bool WindowsPlace::File(const std::string& path, const std::string& content) {
  // The search starts at index 3, past "C:\", and each parent prefix is made in order:
  // "C:\RbRules\a\b.txt" makes "C:\RbRules", then "C:\RbRules\a". Failures, such as a folder that
  // already exists, are ignored.
  for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  FILE* f = OpenFileStream(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // fclose runs even after a short write, and a failure of either step gives false.
  return std::fclose(f) == 0 && ok;
}

std::string WindowsPlace::Read(const std::string& path) {
  std::string out;
  FILE* f = OpenFileStream(path.c_str(), "rb");
  if (!f) return out;
  char buf[4096];
  // Reads 4096-byte chunks until fread returns 0. A missing file and an empty file both give "".
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  std::fclose(f);
  return out;
}

bool WindowsPlace::Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
