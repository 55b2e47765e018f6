// The layout of a recycle index (INFO / INFO2) and the rule for which path
// a record names. The reader itself is sRecycled::ReadIndex.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

enum {
  kIndexHeaderSize = 20,      // not interpreted, kept byte for byte
  kShortRecordSize = 280,     // Windows 95/98/ME
  kLongRecordSize = 800,      // Windows NT: the short record, then UTF-16
  kRecordPathField = 260,     // ANSI original path
  kRecordPathMax = 259,       // bytes of it that are taken
  kRecordNumberOffset = 260,
  kRecordTimeOffset = 268,
  kRecordWidePathOffset = 280,
  kRecordWidePathChars = 260,
};

// Number of whole records of an index file of `fileLength` bytes.
long IndexRecordCount(long fileLength, int recordSize);

int32_t RecordNumber(const unsigned char* record);
FILETIME RecordDeleteTime(const unsigned char* record);

// The original path a record names, in the ANSI code page, at most 259
// bytes, into `out` (at least 260 bytes). Empty when the record is gone (its
// ANSI path is empty), whatever else it holds.
//
// Windows 2000 and later write the short (8.3) form of any path with
// characters outside ASCII into the ANSI part and keep the long path only in
// the UTF-16 part of an 800-byte record. So for such records the UTF-16 path
// is taken whenever it converts to the ANSI code page without loss and fits
// 259 bytes; otherwise the ANSI part is kept. Every reader and writer of
// records uses this one rule, so they agree on which item a record names.
void RecordPath(const unsigned char* record, int recordSize, char* out);
