// What the host opens at start-up: a machine whose files or drive folders
// cannot be read is refused with a reason, never run as an empty one.
#include "emuhost/core/machine_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/test_machine.h"

namespace {

namespace fs = std::filesystem;

TEST(PrepareMachine, RefusesWhatCannotBeReadNamingIt) {
  struct Case {
    const char* what;
    void (*spoil)(const std::string& dir);
    const char* reason;
  } cases[] = {
      {"machine file is a folder",
       [](const std::string& dir) {
         fs::remove(dir + "/machine.ini");
         fs::create_directory(dir + "/machine.ini");
       },
       "cannot read machine file "},
      {"machine file missing", [](const std::string& dir) { fs::remove(dir + "/machine.ini"); },
       "cannot read machine file "},
      {"registry is a folder",
       [](const std::string& dir) {
         fs::remove(dir + "/registry.reg");
         fs::create_directory(dir + "/registry.reg");
       },
       "cannot read registry file "},
      {"drive folder missing",
       [](const std::string& dir) { std::ofstream(dir + "/machine.ini", std::ios::app) << "drive.D=fixed,nowhere\n"; },
       "drive D: folder "},
      {"no machine folder", [](const std::string& dir) { fs::remove_all(dir); }, "no machine folder "},
  };
  for (const Case& c : cases) {
    TestMachine machine(emu::MachineDesc("win98"));
    std::string copy = machine.Dir + "-copy";
    fs::copy(machine.Dir, copy, fs::copy_options::recursive);
    c.spoil(copy);
    std::string error;
    EXPECT_FALSE(PrepareMachine(copy, error)) << c.what;
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.what << ": " << error;
    std::error_code ec;
    fs::remove_all(copy, ec);
  }
}

TEST(PrepareMachine, OpensAWholeMachineAndOneWithoutARegistry) {
  TestMachine machine(emu::MachineDesc("win98"));
  std::string error;
  EXPECT_TRUE(PrepareMachine(machine.Dir, error)) << error;
  fs::remove(machine.Dir + "/registry.reg");
  EXPECT_TRUE(PrepareMachine(machine.Dir, error)) << error;
}

}  // namespace
