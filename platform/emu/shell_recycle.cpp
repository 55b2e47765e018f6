// The shell's file operation: deleting with undo moves an item into the
// recycle folder of its drive and appends its record to that folder's index.
#include <strings.h>

#include <cstring>

#include "platform/emu/internal.h"
#include "platform/emu/shell.h"

namespace emu::shell {
namespace {

const char kDesktopIni[] =
    "[.ShellClassInfo]\r\nCLSID={645FF040-5081-101B-9F08-00AA002F954E}\r\n";

bool HasNonAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return true;
  return false;
}

bool EnsureFolder(const std::string& path, DWORD attributes) {
  if (!IsFolder(path) && !CreateDirectoryA(path.c_str(), nullptr)) return false;
  if (attributes) SetFileAttributesA(path.c_str(), attributes);
  return true;
}

// Finds or makes the recycle folder of the item's drive, with its settings
// file and an index holding at least its header.
bool PrepareRecycleFolder(char letter, const BinFormat& format, std::string& folder) {
  const std::string root = std::string(1, letter) + ":\\";
  const DWORD hiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (!format.nt || IsFolder(root + "RECYCLED")) {
    folder = root + "RECYCLED";
    if (!EnsureFolder(folder, hiddenSystem)) return false;
  } else {
    if (!EnsureFolder(root + "RECYCLER", hiddenSystem)) return false;
    folder = root + "RECYCLER\\" + Machine().userSid;
    if (!EnsureFolder(folder, hiddenSystem)) return false;
  }
  const std::string ini = folder + "\\desktop.ini";
  if (!Exists(ini)) {
    if (!WriteFileBytes(ini, kDesktopIni)) return false;
    SetFileAttributesA(ini.c_str(), hiddenSystem);
  }
  const std::string index = folder + "\\" + format.indexName;
  std::string bytes;
  // An index that is there but cannot be read is not made anew: that would
  // lose its records.
  if (!ReadFileBytes(index, bytes)) {
    if (Exists(index)) return false;
    bytes.clear();
  }
  if (bytes.size() < kHeaderSize) {
    IndexHeader h;
    h.version = format.headerVersion;
    h.nextRecordNumber = format.firstRecordNumber;
    h.recordSize = format.recordSize;
    if (!WriteFileBytes(index, PackHeader(h))) return false;
  }
  return true;
}

// The 8.3 form of a path, component by component as the file system lists it.
bool ShortForm(const std::string& path, std::string& out) {
  out = path.substr(0, 2);
  size_t at = 3;
  while (at <= path.size()) {
    size_t end = path.find('\\', at);
    if (end == std::string::npos) end = path.size();
    const std::string longSoFar = path.substr(0, end);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(longSoFar.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    out += "\\";
    // A name that is its own short name keeps its letter case ("Desktop").
    const bool ownShortName = strcasecmp(fd.cAlternateFileName, fd.cFileName) == 0;
    out += fd.cAlternateFileName[0] && !ownShortName ? fd.cAlternateFileName : fd.cFileName;
    at = end + 1;
  }
  return true;
}

std::u16string ToWide(const std::string& ansi) {
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  if (n <= 0) return {};
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1,
                      reinterpret_cast<WCHAR*>(wide.data()), n);
  wide.resize(static_cast<size_t>(n - 1));
  return wide;
}

// The number the next record gets: one more than the highest written since
// the bin was last emptied, which the header's counter remembers even when
// records were dropped since. A counter far off the records is not trusted.
int32_t NextRecordNumber(const std::string& index, const BinFormat& format,
                         IndexHeader& header) {
  int64_t next = format.firstRecordNumber;
  const size_t count = (index.size() - kHeaderSize) / format.recordSize;
  for (size_t i = 0; i < count; ++i) {
    const IndexRecord r =
        UnpackRecord(index.data() + kHeaderSize + i * format.recordSize, format.recordSize);
    if (r.recordNumber >= next) next = int64_t{r.recordNumber} + 1;
  }
  if (header.nextRecordNumber > next && header.nextRecordNumber < next + 100000)
    next = header.nextRecordNumber;
  return static_cast<int32_t>(next);
}

int Recycle(const std::string& path, const BinFormat& format) {
  const char letter = path[0];
  std::string folder;
  if (!PrepareRecycleFolder(letter, format, folder)) return ERROR_ACCESS_DENIED;
  const std::string indexPath = folder + "\\" + format.indexName;
  std::string index;
  if (!ReadFileBytes(indexPath, index) || index.size() < kHeaderSize) return ERROR_ACCESS_DENIED;
  IndexHeader header = UnpackHeader(index);

  IndexRecord record;
  record.ansiPath = path;
  std::string shortPath;
  if (format.shortAnsiPaths && HasNonAscii(path) && ShortForm(path, shortPath))
    record.ansiPath = shortPath;
  if (format.nt) record.widePath = ToWide(path);
  record.driveNumber = static_cast<uint32_t>(letter - 'A');
  record.deletionTime = ShellNow();
  const uint64_t size = ClusterSize(path);
  record.size = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);

  const std::string extension = StoredExtension(record.ansiPath);
  int32_t number = NextRecordNumber(index, format, header);
  std::string stored;
  for (;; ++number) {
    stored = folder + "\\" + StoredName(letter, number, extension);
    if (!Exists(stored)) break;
  }
  record.recordNumber = number;
  const std::string bytes = PackRecord(record, format.recordSize);
  if (bytes.empty() || stored.size() >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;

  if (!MoveFileA(path.c_str(), stored.c_str())) return ERROR_ACCESS_DENIED;
  header.itemCount += 1;
  header.nextRecordNumber = static_cast<uint32_t>(number) + 1;
  header.totalSize += record.size;
  if (!header.recordSize) header.recordSize = format.recordSize;
  if (!AppendToIndex(indexPath, header, bytes)) {
    MoveFileA(stored.c_str(), path.c_str());
    return ERROR_WRITE_FAULT;
  }
  return 0;
}

// A full path: "X:\..." as given, anything else taken from the current folder.
std::string FullPath(const char* item) {
  std::string path = item;
  const bool hasDrive = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
  const bool unc = path.rfind("\\\\", 0) == 0;
  if (!hasDrive && !unc) {
    char cwd[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(sizeof cwd, cwd);
    if (n == 0 || n >= sizeof cwd) return {};
    std::string base = cwd;
    if (path.size() >= 1 && path[0] == '\\')
      path = base.substr(0, 2) + path;
    else
      path = base + (base.back() == '\\' ? "" : "\\") + path;
  }
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  if (path.size() >= 2 && path[1] == ':' && path[0] >= 'a' && path[0] <= 'z')
    path[0] = static_cast<char>(path[0] - 'a' + 'A');
  return path;
}

int DeleteOne(const char* item, FILEOP_FLAGS flags, const BinFormat& format) {
  const std::string path = FullPath(item);
  if (path.empty() || path.size() >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
  if (path.size() <= 3) return ERROR_ACCESS_DENIED;  // a drive root
  if (!Exists(path)) return ERROR_FILE_NOT_FOUND;
  const bool onDrive = path[1] == ':';
  const bool recycle = (flags & FOF_ALLOWUNDO) && onDrive && IsFixedDrive(path[0]) &&
                       !IsInsideRecycleArea(path);
  if (recycle) return Recycle(path, format);
  return DeleteTree(path) ? 0 : ERROR_ACCESS_DENIED;
}

}  // namespace
}  // namespace emu::shell

extern "C" int SHFileOperationA(LPSHFILEOPSTRUCTA op) {
  using namespace emu::shell;
  if (!op || !op->pFrom) return ERROR_INVALID_PARAMETER;
  if (emu::detail::FaultFires(emu::Call::ShellOperation, op->pFrom))
    return GetLastError() ? (int)GetLastError() : ERROR_GEN_FAILURE;  // nothing deleted
  if (op->wFunc != FO_DELETE) return ERROR_INVALID_PARAMETER;
  AnsiFileApis ansi;
  const BinFormat format = FormatOf(emu::Machine());
  for (const char* item = op->pFrom; *item; item += std::strlen(item) + 1) {
    const int result = DeleteOne(item, op->fFlags, format);
    if (result != 0) return result;
  }
  return 0;
}
