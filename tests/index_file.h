// Index files built record by record, and the little-endian words and file
// times tests read from them. Header only: the tests and the benchmark use it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"

namespace testbin {

struct Record {
  Record() = default;
  Record(std::string path, int32_t n, uint64_t t, std::u16string wide = u"")
      : ansiPath(std::move(path)), number(n), time(t), widePath(std::move(wide)) {}
  std::string ansiPath;        // ANSI bytes
  int32_t number = 0;
  uint64_t time = 0;           // FILETIME as one count
  std::u16string widePath;     // 800-byte records only; empty: zeros
};

inline void PutLe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The little-endian 32-bit word at `at`.
inline uint32_t Le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// An index file: a 20-byte header, then the records at `recordSize` bytes.
inline std::string IndexBytes(const std::vector<Record>& records, int recordSize) {
  std::string out(20, '\0');
  PutLe32(out, 0, recordSize == 800 ? 5 : 4);
  PutLe32(out, 12, static_cast<uint32_t>(recordSize));
  for (const Record& r : records) {
    std::string rec(static_cast<size_t>(recordSize), '\0');
    std::memcpy(rec.data(), r.ansiPath.data(), std::min<size_t>(r.ansiPath.size(), 260));
    PutLe32(rec, 260, static_cast<uint32_t>(r.number));
    PutLe32(rec, 264, 2);
    PutLe32(rec, 268, static_cast<uint32_t>(r.time));
    PutLe32(rec, 272, static_cast<uint32_t>(r.time >> 32));
    PutLe32(rec, 276, 4096);
    if (recordSize >= 800)
      for (size_t i = 0; i < r.widePath.size() && i < 260; ++i) {
        rec[280 + 2 * i] = static_cast<char>(r.widePath[i] & 0xFF);
        rec[281 + 2 * i] = static_cast<char>(r.widePath[i] >> 8);
      }
    out += rec;
  }
  return out;
}

inline FILETIME Ft(uint64_t v) {
  return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

// FILETIME count of a UTC calendar time.
inline uint64_t TimeOf(int y, int mo, int d, int h, int mi, int s = 0) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  FILETIME ft = {};
  SystemTimeToFileTime(&st, &ft);
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

}  // namespace testbin
