// Emptying the Recycle Bin: every stored item of every recycle folder of the
// fixed drives goes, and each index is cut back to its header.
#include "platform/emu/shell.h"

namespace emu::shell {
namespace {

// Only ASCII letters are case-folded. Both strings must end together, so "INFO" does not match
// "INFO2".
bool SameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return *a == *b;
}

bool IsIndexName(const char* name) {
  return SameNoCase(name, "INFO") || SameNoCase(name, "INFO2");
}

// Keeps the header's version and record size, zeroes the count and total, and restarts numbering
// at firstRecordNumber. Writing only the packed header truncates the file to its header. An index
// that cannot be read is left as it is.
void CutIndex(const std::string& indexPath, uint32_t firstRecordNumber) {
  std::string bytes;
  if (!ReadFileBytes(indexPath, bytes)) return;
  IndexHeader header = UnpackHeader(bytes);
  header.itemCount = 0;
  header.nextRecordNumber = firstRecordNumber;
  header.totalSize = 0;
  WriteFileBytes(indexPath, PackHeader(header));
}

}  // namespace

void EmptyRecycleFolder(const std::string& folder) {
  const BinFormat format = FormatOf(Machine());
  for (const auto& entry : ListFolder(folder)) {
    const char* name = entry.cFileName;
    if (SameNoCase(name, "desktop.ini")) continue;
    if (IsIndexName(name)) {
      CutIndex(folder + "\\" + name, format.firstRecordNumber);
      continue;
    }
    // Only names starting with D or d are deleted as stored items; any other name in the folder
    // stays.
    if (name[0] == 'D' || name[0] == 'd') DeleteTree(folder + "\\" + name);
  }
}

void EmptyBins(char letter) {
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    if (letter && drive != letter) continue;
    if (!IsFixedDrive(drive)) continue;
    for (const auto& folder : RecycleFoldersOfDrive(drive)) EmptyRecycleFolder(folder);
  }
}

}  // namespace emu::shell

extern "C" HRESULT SHEmptyRecycleBinA(HWND, LPCSTR rootPath, DWORD) {
  using namespace emu::shell;
  // File calls stay ANSI for the whole call and are switched back when it returns.
  AnsiFileApis ansi;
  // A null or empty root path empties the bins of every fixed drive.
  if (!rootPath || !*rootPath) {
    EmptyBins(0);
    return S_OK;
  }
  char letter = rootPath[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  // A root whose first character is not a letter, whose second is not a colon, or whose drive is
  // not fixed is refused; "E:\" on a CD-ROM is one such root.
  if (letter < 'A' || letter > 'Z' || rootPath[1] != ':' || !IsFixedDrive(letter))
    return E_INVALIDARG;
  EmptyBins(letter);
  return S_OK;
}
