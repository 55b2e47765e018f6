// Reading a script file: what cannot be read is refused, never run empty.
#include "emuhost/script/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(ScriptFile, ReadsCommandsAndRefusesWhatCannotBeRead) {
  fs::path dir = fs::temp_directory_path() / ("farhost-script-" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder");
  // The file mixes a '#' comment, CR LF line ends, an empty line and a padded command, so only two
  // commands should come back.
  std::ofstream(dir / "script.txt", std::ios::binary) << "# comment\r\nopen disks 1\r\n\r\n  exit  \n";

  std::vector<ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(ReadScriptFile((dir / "script.txt").string(), lines, error)) << error;
  ASSERT_EQ(lines.size(), 2u);
  // The number is the line's place in the file, so the comment above it still counts.
  EXPECT_EQ(lines[0].number, 2);
  EXPECT_EQ(lines[0].verb, "open");
  EXPECT_EQ(lines[0].rest, "disks 1");
  EXPECT_EQ(lines[1].verb, "exit");

  // Both a folder and a missing file are refused with an error naming the path, and the line list
  // stays empty.
  for (const char* name : {"folder", "missing.txt"}) {
    lines.clear();
    EXPECT_FALSE(ReadScriptFile((dir / name).string(), lines, error)) << name;
    // rfind at position 0 tests that the error starts with the expected prefix.
    EXPECT_EQ(error.rfind("cannot read script " + (dir / name).string() + ": ", 0), 0u) << error;
    EXPECT_TRUE(lines.empty());
  }
  fs::remove_all(dir);
}

TEST(ScriptNumbers, WholeNumbersWithinIntOnly) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"0", true, 0},          {"-1", true, -1},          {"2147483647", true, 2147483647},
      {"-2147483648", false, 0},  // eleven characters
      {"2147483648", false, 0}, {"9999999999", false, 0}, {"12x", false, 0},
      {"", false, 0},
  };
  // Covers values up to INT_MAX, overflow past it, trailing text and empty text.
  for (const auto& c : cases) {
    int value = 0;
    EXPECT_EQ(ParseNumber(c.text, value), c.ok) << c.text;
    // The value is compared only when parsing succeeds.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
