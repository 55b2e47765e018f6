// Turning the bytes of a recycle index into records. Pure work on memory:
// nothing here touches the disk, so the reader and the rewrite share it and
// it can be tried on any bytes at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32.h"
#include "recycle/index_layout.h"

// One index record as the module uses it.
struct IndexRecord {
  char Path[kRecordPathField];  // original path, ANSI; empty: the record is gone
  int32_t Number;
  FILETIME DeleteTime;
};

// The original path a record names, in the ANSI code page, at most 259
// bytes, into `out` (at least 260 bytes). Empty when the record is gone (its
// ANSI path is empty), whatever else it holds.
//
// Windows 2000 and later write the short (8.3) form of any path with
// characters outside ASCII into the ANSI part and keep the long path only in
// the UTF-16 part of an 800-byte record. So for such records the UTF-16 path
// is taken whenever it converts to the ANSI code page without loss (it
// converts back to the same UTF-16) and fits 259 bytes; otherwise the ANSI
// part is kept. Every reader and writer of records uses this one rule, so
// they agree on which item a record names.
void RecordPath(const unsigned char* record, int recordSize, char* out);

// Reads one record of `recordSize` bytes (at least kShortRecordSize).
void ParseIndexRecord(const unsigned char* record, int recordSize, IndexRecord& out);

// Parses a whole index file of `size` bytes into `records` (replacing what
// it held), in file order: every whole record after the header, gone ones
// included. False, with no records, for a record size below
// kShortRecordSize.
bool ParseIndex(const unsigned char* data, size_t size, int recordSize,
                std::vector<IndexRecord>& records);
