/*
 * Checks that key names parse to the expected code and modifier bits and print back in canonical
 * form, and that malformed names are refused.
 */
#include "emuhost/core/keys.h"

#include <gtest/gtest.h>

#include "farapi/far_plugin.h"

namespace {

TEST(KeyNames, ParseToCodeAndModifiersAndPrintCanonically) {
  struct Case {
    const char* text;
    int code;
    unsigned state;
    const char* canonical;
  } cases[] = {
      {"F7", 0x76, 0, "F7"},
      {"Shift+F8", 0x77, PKF_SHIFT, "Shift+F8"},
      {"shift+ctrl+f8", 0x77, PKF_SHIFT | PKF_CONTROL, "Ctrl+Shift+F8"},
      {"Alt+F3", 0x72, PKF_ALT, "Alt+F3"},
      {"Ctrl+6", '6', PKF_CONTROL, "Ctrl+6"},
      {"F12", 0x7B, 0, "F12"},
      {"Enter", 0x0D, 0, "Enter"},
      {"ins", 0x2D, 0, "Ins"},
      {"Ctrl+a", 'A', PKF_CONTROL, "Ctrl+A"},
      {"0x5D", 0x5D, 0, "0x5D"},
  };
  for (const Case& c : cases) {
    KeyPress key;
    ASSERT_TRUE(ParseKey(c.text, key)) << c.text;
    EXPECT_EQ(key.code, c.code) << c.text;
    EXPECT_EQ(key.state, c.state) << c.text;
    EXPECT_EQ(KeyName(key), c.canonical) << c.text;
  }
}

TEST(KeyNames, RefuseUnknownKeysAndModifiers) {
  // Each is refused at a different step: empty text, F number out of range, unknown modifier,
  // empty or leading-'+' base, unknown word, hex above 0xFF.
  for (const char* text : {"", "F0", "F13", "Hyper+F1", "Ctrl+", "+F1", "Shift+Banana", "0x100"}) {
    KeyPress key;
    EXPECT_FALSE(ParseKey(text, key)) << text;
  }
}

}  // namespace
