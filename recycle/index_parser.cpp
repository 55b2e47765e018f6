// Index records from the bytes of an index.
#include "recycle/index_parser.h"

#include <climits>
#include <cstring>

#include "recycle/code_pages.h"

namespace {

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
  // The ANSI part stays when the UTF-16 path does not convert.
  char converted[kRecordPathMax + 1];
  if (!WideToAnsiExact(wide, len, converted, sizeof(converted))) return false;
  std::memcpy(out, converted, std::strlen(converted) + 1);
  return true;
}

}  // namespace

void RecordPath(const unsigned char* record, int recordSize, char* out) {
  size_t n = strnlen(reinterpret_cast<const char*>(record), kRecordPathMax);
  std::memcpy(out, record, n);
  out[n] = '\0';
  if (n == 0) return;  // gone
  if (recordSize >= kLongRecordSize) WidePathAsAnsi(record, out);
}

void ParseIndexRecord(const unsigned char* record, int recordSize, IndexRecord& out) {
  RecordPath(record, recordSize, out.Path);
  out.Number = RecordNumber(record);
  out.DeleteTime = RecordDeleteTime(record);
}

bool ParseIndex(const unsigned char* data, size_t size, int recordSize,
                std::vector<IndexRecord>& records) {
  records.clear();
  if (recordSize < kShortRecordSize) return false;
  // An index longer than a long can count is read as far as one can.
  const long length = size > static_cast<size_t>(LONG_MAX) ? LONG_MAX : static_cast<long>(size);
  const long count = IndexRecordCount(length, recordSize);
  records.resize(static_cast<size_t>(count));
  for (long i = 0; i < count; ++i)
    ParseIndexRecord(data + kIndexHeaderSize + static_cast<size_t>(i) * static_cast<size_t>(recordSize),
                     recordSize, records[static_cast<size_t>(i)]);
  return true;
}
