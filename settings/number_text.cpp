/*
 * Converts settings between int and decimal text, clamping out-of-range input instead of wrapping
 * it.
 */
#include "settings/number_text.h"

#include <climits>
#include <cstdio>

int TextToNumber(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' ||
         *p == '\f')
    ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Growth stops once the value passes INT_MAX + 1. This keeps long digit runs within long long,
    // while "-2147483648" still negates to INT_MIN exactly.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void NumberToText(int value, char (&text)[kNumberTextSize]) {
  std::snprintf(text, sizeof(text), "%d", value);
}
