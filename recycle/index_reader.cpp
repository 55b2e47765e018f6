// Reads one recycle folder's index and adds a panel entry for every record
// whose stored item is present.
#include "recycle/index_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "host/recycled_panel.h"
#include "host/state.h"
#include "recycle/stored_name.h"

namespace {

// How much of an index is read at a time.
constexpr long kReadBlockBytes = 64 * 1024;

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The UTF-16 path of an 800-byte record as ANSI text, when it converts
// without loss and fits; false otherwise.
bool WidePathAsAnsi(const unsigned char* record, char* out) {
  // Most paths are ASCII, the same in every ANSI code page: taken in one
  // pass while they stay so.
  const unsigned char* wideBytes = record + kRecordWidePathOffset;
  char ascii[kRecordPathMax];
  int asciiLength = 0;
  // Four characters at a time, while none is outside ASCII or ends the path
  // (a character is 1 to 0x7F exactly when adding 0x7F sets its bit 7).
  for (; asciiLength + 4 <= kRecordPathMax; asciiLength += 4) {
    uint64_t four = 0;
    for (int b = 0; b < 8; ++b)
      four |= static_cast<uint64_t>(wideBytes[2 * asciiLength + b]) << (8 * b);
    if ((four & 0xFF80FF80FF80FF80ull) != 0 ||
        ((four + 0x007F007F007F007Full) & 0x0080008000800080ull) != 0x0080008000800080ull)
      break;
    for (int k = 0; k < 4; ++k) ascii[asciiLength + k] = static_cast<char>(four >> (16 * k));
  }
  for (const unsigned char* p = wideBytes + 2 * asciiLength; asciiLength < kRecordPathMax;
       ++asciiLength, p += 2) {
    if (p[1] != 0 || p[0] >= 0x80) break;
    if (p[0] == 0) {
      if (asciiLength == 0) return false;  // empty
      std::memcpy(out, ascii, static_cast<size_t>(asciiLength));
      out[asciiLength] = '\0';
      return true;
    }
    ascii[asciiLength] = static_cast<char>(p[0]);
  }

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
  const long count = IndexRecordCount(fileLength, RecordSize);
  if (count > 0 && std::fseek(f, kIndexHeaderSize, SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }

  // The records are read a block at a time: a block stays in the processor's
  // caches while its records are looked up, where a bin of 100,000 records
  // read whole would not. A read that fails takes back what this index added.
  const long perBlock = std::max(1L, kReadBlockBytes / RecordSize);
  std::unique_ptr<unsigned char[]> block(
      new (std::nothrow) unsigned char[static_cast<size_t>(std::min(count, perBlock)) *
                                       static_cast<size_t>(RecordSize) + 1]);
  const bool fileApisAnsi = AreFileApisANSI() != FALSE;
  const int first = List.Count();
  if (!block) {
    std::fclose(f);
    return false;
  }
  List.Reserve(first + static_cast<int>(count));
  for (long done = 0; done < count;) {
    const long inBlock = std::min(perBlock, count - done);
    const size_t bytes = static_cast<size_t>(inBlock) * static_cast<size_t>(RecordSize);
    if (std::fread(block.get(), 1, bytes, f) != bytes) {
      std::fclose(f);
      while (List.Count() > first) List.Remove(List.Count() - 1);
      return false;
    }
    for (long i = 0; i < inBlock; ++i) {
      const unsigned char* record = block.get() + static_cast<size_t>(i) * RecordSize;
      char path[kRecordPathField];
      RecordPath(record, RecordSize, path);

      WIN32_FIND_DATAA found;
      char storedName[kRealPathSize];
      if (!FindStoredItem(folderPath, path, RecordNumber(record), fileApisAnsi,
                          &found, storedName, sizeof(storedName)))
        continue;

      // The panel shows the original path, as OEM text.
      if (!ToOemText(path, found.cFileName, sizeof(found.cFileName))) continue;

      List.Add(found, RecordDeleteTime(record), storedName);
    }
    done += inBlock;
  }
  std::fclose(f);

  // Entries read from this index go after every earlier or equal one.
  List.OrderFrom(first);
  return true;
}
