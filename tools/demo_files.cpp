// Files of the demo machine, made through the emulated file calls so that
// names land on disk in the machine's code page as Windows would have them.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#include "tools/demo_machine.h"

namespace demo {
namespace {

bool EnsureParents(const std::string& ansi) {
  // Walks each backslash after the drive root at index 3 and makes every missing parent in order:
  // "C:\A\B\f.txt" checks C:\A, then C:\A\B. Only an absent folder that cannot be made gives
  // false.
  for (size_t at = ansi.find('\\', 3); at != std::string::npos; at = ansi.find('\\', at + 1)) {
    const std::string parent = ansi.substr(0, at);
    if (GetFileAttributesA(parent.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !CreateDirectoryA(parent.c_str(), nullptr))
      return false;
  }
  return true;
}

// Plain text that reads like a file of its kind, `bytes` long.
std::string Content(const std::string& name, uint32_t bytes) {
  // The line is repeated until at least `bytes` characters, then cut to size. For "a.txt" the
  // 23-character line, taken three times to 69 characters, is cut to 50 when bytes is 50. When
  // bytes is 0 the result is empty.
  const std::string line = "Demo content of " + name + "\r\n";
  std::string out;
  out.reserve(bytes);
  while (out.size() < bytes) out += line;
  out.resize(bytes);
  return out;
}

void SetWriteTime(const std::string& ansi, const FILETIME& ft) {
  // The emulated path is mapped to its host file. A path that does not map leaves the time
  // unchanged.
  const std::string host = emu::HostPath(ansi.c_str());
  if (host.empty()) return;
  constexpr uint64_t kUnixEpochIn100ns = 116444736000000000ULL;
  const uint64_t ticks = uint64_t{ft.dwHighDateTime} << 32 | ft.dwLowDateTime;
  // Times before 1970 would wrap the unsigned subtraction, so they are skipped.
  if (ticks < kUnixEpochIn100ns) return;
  const uint64_t unix100ns = ticks - kUnixEpochIn100ns;
  struct timespec times[2];
  // For example, 15,000,000 ticks past the epoch give tv_sec 1 and tv_nsec 500,000,000.
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(unix100ns / 10000000);
  times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(unix100ns % 10000000 * 100);
  // Access and modification both get the time. A failure here is not reported.
  utimensat(AT_FDCWD, host.c_str(), times, 0);
}

bool MakeFile(const std::string& ansi, uint32_t bytes, const FILETIME& written) {
  if (!EnsureParents(ansi)) return false;
  FILE* f = OpenFileStream(ansi.c_str(), "wb");
  if (!f) return false;
  const size_t slash = ansi.rfind('\\');
  const std::string content = Content(ansi.substr(slash + 1), bytes);
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  ok = std::fclose(f) == 0 && ok;
  // Stamped after fclose so that the write cannot move the modification time again.
  SetWriteTime(ansi, written);
  return ok;
}

}  // namespace

FILETIME ToFileTime(const When& w) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(w.year);
  st.wMonth = static_cast<WORD>(w.month);
  st.wDay = static_cast<WORD>(w.day);
  st.wHour = static_cast<WORD>(w.hour);
  st.wMinute = static_cast<WORD>(w.minute);
  st.wSecond = static_cast<WORD>(w.second);
  FILETIME ft{};
  SystemTimeToFileTime(&st, &ft);
  return ft;
}

bool ToAnsi(const std::string& utf8, std::string& ansi) {
  ansi = emu::Utf8ToAnsi(utf8);
  // A character the code page cannot hold comes back changed from the round trip, so the
  // comparison fails.
  return emu::AnsiToUtf8(ansi) == utf8;
}

bool MakeItem(const Item& item) {
  std::string ansi;
  // Paths of MAX_PATH characters or more are refused before anything is made.
  if (!ToAnsi(item.path, ansi) || ansi.size() >= MAX_PATH) return false;
  // Files were last written some days before they were deleted.
  FILETIME written = ToFileTime(item.when);
  uint64_t ticks = uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime;
  // Three days are 3 × 86,400 × 10,000,000 = 2,592,000,000,000 ticks.
  ticks -= uint64_t{3} * 24 * 3600 * 10000000;
  written = FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  // An item without files is a plain file. Otherwise the folder comes into being through
  // EnsureParents of its first file.
  if (item.files.empty()) return MakeFile(ansi, item.bytes, written);
  for (const std::string& rel : item.files) {
    std::string relAnsi;
    if (!ToAnsi(rel, relAnsi)) return false;
    const std::string path = ansi + "\\" + relAnsi;
    if (path.size() >= MAX_PATH) return false;
    // The size grows with the name's UTF-8 length: "index.html" (10 bytes) gives 700 + 6130 = 6830
    // bytes.
    const uint32_t size = 700 + static_cast<uint32_t>(rel.size()) * 613;
    if (!MakeFile(path, size, written)) return false;
  }
  return true;
}

}  // namespace demo
