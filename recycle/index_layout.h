// The layout of a recycle index (INFO2 / INFO), shared by everything that
// reads, rewrites, checks or sweeps one: a 20-byte header, then records of
// the system's record size, all numbers little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

enum {
  kIndexHeaderSize = 20,      // not interpreted, kept byte for byte
  kShortRecordSize = 280,     // Win32s and Windows 95/98
  kLongRecordSize = 800,      // Windows NT: the short record, then UTF-16
  kRecordPathField = 260,     // ANSI original path
  kRecordPathMax = 259,       // bytes of it that are taken
  kRecordNumberOffset = 260,
  kRecordTimeOffset = 268,
  kRecordWidePathOffset = 280,
  kRecordWidePathChars = 260,
};

// Names of a recycle folder's index and of its backup, each appended to the
// folder's path. File names compare without regard to letter case, so the
// forms of other writers (the shell's "INFO2", a lower-case "info2") name
// the same files.
inline const char* IndexFileName(bool useInfo2) { return useInfo2 ? "\\INFO2" : "\\INFO"; }
inline const char* BackupIndexFileName(bool useInfo2) {
  return useInfo2 ? "\\INFO2.bak" : "\\INFO.bak";
}

inline uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Number of whole records of an index file of `fileLength` bytes; bytes
// after the last whole record are not a record.
inline long IndexRecordCount(long fileLength, int recordSize) {
  if (recordSize <= 0 || fileLength <= kIndexHeaderSize) return 0;
  return (fileLength - kIndexHeaderSize) / recordSize;
}

inline int32_t RecordNumber(const unsigned char* record) {
  return static_cast<int32_t>(Le32(record + kRecordNumberOffset));
}

inline FILETIME RecordDeleteTime(const unsigned char* record) {
  FILETIME t;
  t.dwLowDateTime = Le32(record + kRecordTimeOffset);
  t.dwHighDateTime = Le32(record + kRecordTimeOffset + 4);
  return t;
}
