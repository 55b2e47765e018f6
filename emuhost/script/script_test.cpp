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
  std::ofstream(dir / "script.txt", std::ios::binary) << "# comment\r\nopen disks 1\r\n\r\n  exit  \n";

  std::vector<ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(ReadScriptFile((dir / "script.txt").string(), lines, error)) << error;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, 2);
  EXPECT_EQ(lines[0].verb, "open");
  EXPECT_EQ(lines[0].rest, "disks 1");
  EXPECT_EQ(lines[1].verb, "exit");

  for (const char* name : {"folder", "missing.txt"}) {
    lines.clear();
    EXPECT_FALSE(ReadScriptFile((dir / name).string(), lines, error)) << name;
    EXPECT_EQ(error.rfind("cannot read script " + (dir / name).string() + ": ", 0), 0u) << error;
    EXPECT_TRUE(lines.empty());
  }
  fs::remove_all(dir);
}

}  // namespace
