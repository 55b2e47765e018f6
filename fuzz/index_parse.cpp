// Fuzz target: the bytes of a recycle index parsed in memory, as the reader
// and the rewrite take them, in both record sizes (280 and 800 bytes) and
// with a record size too small to hold a record.
//
// Rules checked beyond "no crash":
//  - one record per whole record of the file, in file order, nothing from
//    the header or from the bytes after the last whole record;
//  - every path ends inside its buffer; a record is gone (empty path) exactly
//    when its ANSI path is empty;
//  - number and deletion time are the record's bytes;
//  - a 280-byte record's path is its ANSI part; an 800-byte record's path is
//    its ANSI part or its UTF-16 part in the ANSI code page, and then it
//    converts back to exactly that UTF-16 part;
//  - parsing one record alone gives the same record.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "recycle/index_layout.h"
#include "recycle/index_parser.h"

namespace {

std::string Describe(long i, const IndexRecord& r) {
  return "record " + std::to_string(i) + ": [" + std::string(r.Path) + "]";
}

void Check(const uint8_t* data, size_t size, int recordSize) {
  std::vector<IndexRecord> records;
  FUZZ_CHECK(ParseIndex(data, size, recordSize, records), "refused");
  const long count = IndexRecordCount(static_cast<long>(size), recordSize);
  FUZZ_CHECK(static_cast<long>(records.size()) == count,
             std::to_string(records.size()) + " records, " + std::to_string(count) + " in the file");
  for (long i = 0; i < count; ++i) {
    const IndexRecord& r = records[static_cast<size_t>(i)];
    const unsigned char* raw = data + kIndexHeaderSize + i * recordSize;
    FUZZ_CHECK(fuzz::EndsWithin(r.Path, sizeof(r.Path)), "path runs past its buffer");
    FUZZ_CHECK((r.Path[0] == '\0') == (raw[0] == 0), Describe(i, r) + " gone or not");
    FUZZ_CHECK(r.Number == RecordNumber(raw), Describe(i, r) + " number");
    FILETIME t = RecordDeleteTime(raw);
    FUZZ_CHECK(r.DeleteTime.dwLowDateTime == t.dwLowDateTime &&
                   r.DeleteTime.dwHighDateTime == t.dwHighDateTime,
               Describe(i, r) + " time");

    const size_t ansiLength = strnlen(reinterpret_cast<const char*>(raw), kRecordPathMax);
    const bool ansi = std::strlen(r.Path) == ansiLength && std::memcmp(r.Path, raw, ansiLength) == 0;
    if (recordSize < kLongRecordSize) {
      FUZZ_CHECK(ansi, Describe(i, r) + " is not the ANSI path");
    } else if (!ansi) {
      WCHAR back[kRecordWidePathChars + 1] = {};
      int n = MultiByteToWideChar(CP_ACP, 0, r.Path, -1, back, kRecordWidePathChars + 1);
      FUZZ_CHECK(n > 1, Describe(i, r) + " does not convert back");
      const unsigned char* wide = raw + kRecordWidePathOffset;
      for (int k = 0; k < n; ++k) {
        WCHAR stored = static_cast<WCHAR>(wide[2 * k] | (wide[2 * k + 1] << 8));
        FUZZ_CHECK(k < kRecordWidePathChars && stored == back[k],
                   Describe(i, r) + " is neither the ANSI nor the UTF-16 path");
      }
    }
    IndexRecord alone;
    ParseIndexRecord(raw, recordSize, alone);
    FUZZ_CHECK(std::strcmp(alone.Path, r.Path) == 0 && alone.Number == r.Number &&
                   std::memcmp(&alone.DeleteTime, &r.DeleteTime, sizeof(FILETIME)) == 0,
               Describe(i, r) + " differs when parsed alone");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(data, size, kShortRecordSize);
  Check(data, size, kLongRecordSize);
  std::vector<IndexRecord> records(1);
  FUZZ_CHECK(!ParseIndex(data, size, kShortRecordSize - 1, records) && records.empty(),
             "a record size too small for a record");
  return 0;
}
