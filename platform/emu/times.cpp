// FILETIME (100 ns units since 1601-01-01 UTC) and SYSTEMTIME, always UTC.
#include <time.h>

#include "platform/emu/internal.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000ULL;
// 369 years with 89 leap days make 134774 days; times 86400 gives 11644473600.
constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ULL;

// The high half is shifted above the low one, so comparing tick counts compares times.
uint64_t Ticks(const FILETIME& ft) {
  return ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
}

FILETIME FromTicks(uint64_t t) { return {(DWORD)t, (DWORD)(t >> 32)}; }

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so February's leap day falls at the end of a year. For
  // example, (1970, 1, 1) gives 0 and (1601, 1, 1) gives -134774.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = (unsigned)(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (int64_t)doe - 719468;
}

// The inverse of DaysFromCivil: 0 gives 1970-01-01, and -134774 gives 1601-01-01.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = (unsigned)(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = (int64_t)yoe + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

namespace emu::detail {

FILETIME FileTimeFromTimespec(const struct timespec& ts) {
  // Times before 1601 are clamped to tick 0. Nanoseconds are cut down to whole 100 ns ticks.
  int64_t seconds = (int64_t)ts.tv_sec + (int64_t)kSecondsFrom1601To1970;
  if (seconds < 0) return FromTicks(0);
  return FromTicks((uint64_t)seconds * kTicksPerSecond + (uint64_t)ts.tv_nsec / 100);
}

}  // namespace emu::detail

extern "C" {

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  uint64_t x = Ticks(*a), y = Ticks(*b);
  return x < y ? -1 : x > y ? 1 : 0;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  // A set top bit would make the tick count 2^63 or more, which is refused.
  if (!lpFileTime || !lpSystemTime || (lpFileTime->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t t = Ticks(*lpFileTime);
  uint64_t seconds = t / kTicksPerSecond;
  int64_t days1601 = (int64_t)(seconds / 86400);
  uint64_t secOfDay = seconds % 86400;
  int64_t y;
  unsigned m, d;
  // Days since 1601 become days since 1970 by adding the (negative) day number of 1601-01-01.
  CivilFromDays(days1601 + DaysFromCivil(1601, 1, 1), y, m, d);
  lpSystemTime->wYear = (WORD)y;
  lpSystemTime->wMonth = (WORD)m;
  lpSystemTime->wDay = (WORD)d;
  // For example, day 0 gives 1, a Monday. 2001-09-09 is day 146096, and (146096 + 1) % 7 = 0, a
  // Sunday.
  lpSystemTime->wDayOfWeek = (WORD)((days1601 + 1) % 7);  // 1601-01-01: Monday
  lpSystemTime->wHour = (WORD)(secOfDay / 3600);
  lpSystemTime->wMinute = (WORD)(secOfDay / 60 % 60);
  lpSystemTime->wSecond = (WORD)(secOfDay % 60);
  lpSystemTime->wMilliseconds = (WORD)(t % kTicksPerSecond / 10000);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME lpFileTime) {
  static const unsigned monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // February takes a 29th day only in leap years: 2000 has one, 1900 does not. wDayOfWeek is not
  // read.
  if (!st || !lpFileTime || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 ||
      st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > monthDays[st->wMonth - 1] + (st->wMonth == 2 && IsLeap(st->wYear)) ||
      st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) - DaysFromCivil(1601, 1, 1);
  // The year is at least 1601 here, so days is never negative and the cast keeps the value.
  uint64_t seconds = (uint64_t)days * 86400 + st->wHour * 3600u + st->wMinute * 60u + st->wSecond;
  *lpFileTime = FromTicks(seconds * kTicksPerSecond + st->wMilliseconds * 10000ULL);
  return TRUE;
}

// The host's realtime clock, which is UTC, so no zone is applied.
void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  *lpSystemTimeAsFileTime = emu::detail::FileTimeFromTimespec(ts);
}

}  // extern "C"
