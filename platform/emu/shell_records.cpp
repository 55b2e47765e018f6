// What the shell does to one record when it restores or purges the item:
// the ANSI path's first byte becomes zero and the stored item leaves.
#include "platform/emu/shell.h"

namespace emu::shell {
namespace {

struct FoundRecord {
  std::string indexPath;
  std::string index;       // the whole file
  size_t offset = 0;       // of the record
  IndexRecord record;
  std::string storedPath;
};

bool FindLiveRecord(const std::string& folder, int number, FoundRecord& found) {
  const BinFormat format = FormatOf(Machine());
  const std::string other = std::string(format.indexName) == "INFO2" ? "INFO" : "INFO2";
  for (const std::string& name : {std::string(format.indexName), other}) {
    found.indexPath = folder + "\\" + name;
    if (!ReadFileBytes(found.indexPath, found.index) || found.index.size() < kHeaderSize)
      continue;
    const size_t count = (found.index.size() - kHeaderSize) / format.recordSize;
    for (size_t i = 0; i < count; ++i) {
      found.offset = kHeaderSize + i * format.recordSize;
      found.record = UnpackRecord(found.index.data() + found.offset, format.recordSize);
      if (found.record.recordNumber != number || found.record.ansiPath.empty()) continue;
      const std::string& path = found.record.ansiPath;
      const char letter = path.size() > 1 && path[1] == ':' ? path[0] : 0;
      found.storedPath =
          folder + "\\" + StoredName(letter, number, StoredExtension(path));
      return true;
    }
  }
  return false;
}

bool RetireRecord(FoundRecord& found) {
  found.index[found.offset] = '\0';
  IndexHeader header = UnpackHeader(found.index);
  if (header.itemCount > 0) header.itemCount -= 1;
  header.totalSize = header.totalSize >= found.record.size ? header.totalSize - found.record.size : 0;
  found.index.replace(0, kHeaderSize, PackHeader(header));
  return WriteFileBytes(found.indexPath, found.index);
}

// The original path in ANSI: the record's ANSI path, or on NT the UTF-16 path
// when the ANSI part holds a short form. Empty when ANSI cannot hold it.
std::string OriginalPath(const IndexRecord& record) {
  if (record.widePath.empty()) return record.ansiPath;
  const auto* wide = reinterpret_cast<const WCHAR*>(record.widePath.c_str());
  char ansi[MAX_PATH];
  BOOL lossy = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, sizeof ansi, nullptr, &lossy);
  if (n <= 0 || lossy) return {};
  return ansi;
}

bool EnsureParents(const std::string& path) {
  for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1)) {
    const std::string parent = path.substr(0, at);
    if (!IsFolder(parent) && !CreateDirectoryA(parent.c_str(), nullptr)) return false;
  }
  return true;
}

}  // namespace
}  // namespace emu::shell

namespace emu {

bool MarkRecordGone(const char* recycleFolder, int recordNumber) {
  using namespace shell;
  AnsiFileApis ansi;
  FoundRecord found;
  if (!recycleFolder || !FindLiveRecord(recycleFolder, recordNumber, found)) return false;
  if (Exists(found.storedPath) && !DeleteTree(found.storedPath)) return false;
  return RetireRecord(found);
}

bool RestoreRecord(const char* recycleFolder, int recordNumber) {
  using namespace shell;
  AnsiFileApis ansi;
  FoundRecord found;
  if (!recycleFolder || !FindLiveRecord(recycleFolder, recordNumber, found)) return false;
  const std::string original = OriginalPath(found.record);
  if (original.empty() || Exists(original) || !EnsureParents(original)) return false;
  if (!MoveFileA(found.storedPath.c_str(), original.c_str())) return false;
  return RetireRecord(found);
}

}  // namespace emu
