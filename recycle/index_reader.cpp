// Reads one recycle folder's index and adds a panel entry for every record
// whose stored item is present.
#include "recycle/index_reader.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "host/recycled_panel.h"
#include "host/state.h"
#include "recycle/stored_name.h"

namespace {

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The UTF-16 path of an 800-byte record as ANSI text, when it converts
// without loss and fits; false otherwise.
bool WidePathAsAnsi(const unsigned char* record, char* out) {
  WCHAR wide[kRecordWidePathChars];
  int len = 0;
  for (; len < kRecordWidePathChars; ++len) {
    const unsigned char* p = record + kRecordWidePathOffset + 2 * len;
    wide[len] = static_cast<WCHAR>(p[0] | (p[1] << 8));
    if (wide[len] == 0) break;
  }
  if (len == 0 || len == kRecordWidePathChars) return false;  // empty or unterminated
  if (len <= kRecordPathMax) {
    // ASCII is the same in every ANSI code page.
    bool ascii = true;
    for (int i = 0; i < len && ascii; ++i) ascii = wide[i] < 0x80;
    if (ascii) {
      for (int i = 0; i < len; ++i) out[i] = static_cast<char>(wide[i]);
      out[len] = '\0';
      return true;
    }
  }
  char converted[kRecordWidePathChars * 4];
  BOOL lossy = FALSE;
  int n = WideCharToMultiByte(CP_ACP, 0, wide, len, converted,
                              static_cast<int>(sizeof(converted)), nullptr, &lossy);
  if (n <= 0 || lossy || n > kRecordPathMax) return false;
  if (std::memchr(converted, '\0', static_cast<size_t>(n))) return false;
  std::memcpy(out, converted, static_cast<size_t>(n));
  out[n] = '\0';
  return true;
}

}  // namespace

long IndexRecordCount(long fileLength, int recordSize) {
  if (recordSize <= 0 || fileLength <= kIndexHeaderSize) return 0;
  return (fileLength - kIndexHeaderSize) / recordSize;
}

int32_t RecordNumber(const unsigned char* record) {
  return static_cast<int32_t>(Le32(record + kRecordNumberOffset));
}

FILETIME RecordDeleteTime(const unsigned char* record) {
  FILETIME t;
  t.dwLowDateTime = Le32(record + kRecordTimeOffset);
  t.dwHighDateTime = Le32(record + kRecordTimeOffset + 4);
  return t;
}

void RecordPath(const unsigned char* record, int recordSize, char* out) {
  size_t n = strnlen(reinterpret_cast<const char*>(record), kRecordPathMax);
  std::memcpy(out, record, n);
  out[n] = '\0';
  if (n == 0) return;  // gone
  if (recordSize >= kLongRecordSize) WidePathAsAnsi(record, out);
}

bool sRecycled::ReadIndex(const char* folderPath) {
  // A record is never shorter than the fields read from it.
  if (RecordSize < kShortRecordSize) return false;

  char indexPath[kPathTextSize + 8];
  int len = std::snprintf(indexPath, sizeof(indexPath), "%s%s", folderPath,
                          UseInfo2 ? "\\info2" : "\\info");
  if (len < 0 || static_cast<size_t>(len) >= sizeof(indexPath)) return false;

  FILE* f = OpenFileStream(indexPath, "rb");
  if (!f) return false;
  if (std::fseek(f, 0, SEEK_END) != 0) {
    std::fclose(f);
    return false;
  }
  long fileLength = std::ftell(f);
  IndexFileSize = static_cast<int>(fileLength);
  long count = IndexRecordCount(fileLength, RecordSize);
  std::vector<unsigned char> records(static_cast<size_t>(count) * RecordSize);
  if (count > 0) {
    if (std::fseek(f, kIndexHeaderSize, SEEK_SET) != 0 ||
        std::fread(records.data(), 1, records.size(), f) != records.size()) {
      std::fclose(f);
      return false;
    }
  }
  std::fclose(f);

  const bool fileApisAnsi = AreFileApisANSI() != FALSE;
  const int first = List.Count();
  for (long i = 0; i < count; ++i) {
    const unsigned char* record = records.data() + static_cast<size_t>(i) * RecordSize;
    char path[kRecordPathField];
    RecordPath(record, RecordSize, path);

    WIN32_FIND_DATAA found;
    char storedName[kRealPathSize];
    if (!FindStoredItem(folderPath, path, RecordNumber(record), fileApisAnsi,
                        &found, storedName, sizeof(storedName)))
      continue;

    // The panel shows the original path, as OEM text.
    if (!ToOemText(path, found.cFileName, sizeof(found.cFileName))) continue;

    List.Append(new Strobj(found, RecordDeleteTime(record), storedName));
  }
  // Entries read from this index go after every earlier or equal one.
  List.OrderFrom(first);
  return true;
}
