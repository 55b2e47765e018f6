// File and folder work of the emulated shell, done through the emulation's
// own Win32 calls so that its name caches and fault injection see it.
#include <chrono>
#include <optional>

#include "platform/emu/shell.h"

namespace emu::shell {

// Remembers whether the file calls were already ANSI. It switches only when they were OEM, and the
// destructor switches back only in that case.
AnsiFileApis::AnsiFileApis() : wasAnsi_(AreFileApisANSI() != FALSE) {
  if (!wasAnsi_) SetFileApisToANSI();
}

AnsiFileApis::~AnsiFileApis() {
  if (!wasAnsi_) SetFileApisToOEM();
}

bool Exists(const std::string& winPath) {
  return GetFileAttributesA(winPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& winPath) {
  const DWORD a = GetFileAttributesA(winPath.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Returns an empty list when the folder is missing or cannot be listed.
std::vector<WIN32_FIND_DATAA> ListFolder(const std::string& winFolder) {
  std::vector<WIN32_FIND_DATAA> out;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((winFolder + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    const std::string name = fd.cFileName;
    if (name != "." && name != "..") out.push_back(fd);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return out;
}

bool DeleteTree(const std::string& winPath) {
  const DWORD attrs = GetFileAttributesA(winPath.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) return false;
  // A junction or link goes itself; the shell never walks into what it
  // points at.
  if (attrs & FILE_ATTRIBUTE_REPARSE_POINT)
    return (attrs & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(winPath.c_str()) != FALSE
                                              : DeleteFileA(winPath.c_str()) != FALSE;
  // The read-only flag is cleared before deletion on folders as well as files.
  if (attrs & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesA(winPath.c_str(), attrs & ~FILE_ATTRIBUTE_READONLY);
  if (!(attrs & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileA(winPath.c_str()) != FALSE;
  bool ok = true;
  for (const auto& entry : ListFolder(winPath))
    ok = DeleteTree(winPath + "\\" + entry.cFileName) && ok;
  // RemoveDirectoryA fails while any child remains, so one undeletable entry makes the whole call
  // return false.
  return RemoveDirectoryA(winPath.c_str()) != FALSE && ok;
}

// A file of 10 bytes counts as 4096 and one of 4097 bytes as 8192, while an empty file counts as
// 0. A folder adds nothing for itself.
uint64_t ClusterSize(const std::string& winPath) {
  constexpr uint64_t kCluster = 4096;
  if (!IsFolder(winPath)) {
    WIN32_FIND_DATAA fd;
    // FindFirstFileA reads the size from the directory entry without opening the file.
    HANDLE h = FindFirstFileA(winPath.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return 0;
    FindClose(h);
    const uint64_t bytes = uint64_t{fd.nFileSizeHigh} << 32 | fd.nFileSizeLow;
    return (bytes + kCluster - 1) / kCluster * kCluster;
  }
  uint64_t total = 0;
  for (const auto& entry : ListFolder(winPath))
    total += ClusterSize(winPath + "\\" + entry.cFileName);
  return total;
}

// `out` is cleared only once the file has opened; when it returns false because the open failed,
// `out` is unchanged.
bool ReadFileBytes(const std::string& winPath, std::string& out) {
  FILE* f = OpenFileStream(winPath.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// "wb" truncates the file first. A failing fclose also counts as a failed write.
bool WriteFileBytes(const std::string& winPath, const std::string& bytes) {
  FILE* f = OpenFileStream(winPath.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// The record is appended first and the header rewritten afterwards. The && chain stops at the
// first failure, so a record that could not be written never gets a header that counts it. The
// index must already exist, because "r+b" does not create it.
bool AppendToIndex(const std::string& indexPath, const IndexHeader& header,
                   const std::string& record) {
  FILE* f = OpenFileStream(indexPath.c_str(), "r+b");
  if (!f) return false;
  const std::string head = PackHeader(header);
  bool ok = std::fseek(f, 0, SEEK_END) == 0 &&
            std::fwrite(record.data(), 1, record.size(), f) == record.size() &&
            std::fseek(f, 0, SEEK_SET) == 0 &&
            std::fwrite(head.data(), 1, head.size(), f) == head.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool IsFixedDrive(char letter) {
  const char root[] = {letter, ':', '\\', '\0'};
  return GetDriveTypeA(root) == DRIVE_FIXED;
}

// RECYCLED comes first, followed by every subfolder of RECYCLER in listing order; plain files in
// RECYCLER are skipped.
std::vector<std::string> RecycleFoldersOfDrive(char letter) {
  std::vector<std::string> out;
  const std::string root = std::string(1, letter) + ":\\";
  if (IsFolder(root + "RECYCLED")) out.push_back(root + "RECYCLED");
  const std::string recycler = root + "RECYCLER";
  if (IsFolder(recycler))
    for (const auto& entry : ListFolder(recycler))
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        out.push_back(recycler + "\\" + entry.cFileName);
  return out;
}

bool IsInsideRecycleArea(const std::string& winPath) {
  if (winPath.size() < 4 || winPath[1] != ':' || winPath[2] != '\\') return false;
  // With no backslash after the first component, find returns npos and substr takes the rest of
  // the string. So "c:\recycled" yields RECYCLED, while "C:\RECYCLEDX\a" does not match.
  std::string first = winPath.substr(3, winPath.find('\\', 3) - 3);
  for (char& c : first)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return first == "RECYCLED" || first == "RECYCLER";
}

namespace {
// A single override shared by the whole process, which SetShellClock sets and clears.
std::optional<FILETIME>& ClockOverride() {
  static std::optional<FILETIME> clock;
  return clock;
}
}  // namespace

FILETIME ShellNow() {
  if (ClockOverride()) return *ClockOverride();
  using namespace std::chrono;
  // FILETIME counts 100-ns ticks from 1601; this constant moves the 1970-based clock onto that
  // start.
  constexpr uint64_t kUnixEpochIn100ns = 116444736000000000ULL;
  const uint64_t ticks =
      duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100 +
      kUnixEpochIn100ns;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace emu::shell

namespace emu {

// Passing null goes back to the real clock.
void SetShellClock(const FILETIME* utc) {
  if (utc)
    shell::ClockOverride() = *utc;
  else
    shell::ClockOverride().reset();
}

}  // namespace emu
