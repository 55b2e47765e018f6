/*
 * Checks that TextToNumber handles empty, signed, trailing-text, non-digit, null and out-of-range
 * input. Checks NumberToText on the widest int and on a small one.
 */
#include "settings/number_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(NumberText, ReadsLikeTheStoredSettingsNeed) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"", 0},           {"4", 4},        {"  12abc", 12}, {"+7", 7},
      {"-3", -3},        {"x1", 0},       {"\t 0", 0},     {"-", 0},
      {"99999999999", INT_MAX},           {"-99999999999", INT_MIN},
      {"2147483647", INT_MAX},            {"-2147483648", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << c.text;
  EXPECT_EQ(TextToNumber(nullptr), 0);
}

TEST(NumberText, WritesDecimalText) {
  char text[kNumberTextSize];
  NumberToText(INT_MIN, text);
  EXPECT_STREQ(text, "-2147483648");
  NumberToText(6, text);
  EXPECT_STREQ(text, "6");
}

}  // namespace
