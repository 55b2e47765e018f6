/*
 * Checks that OpenMachine validates every machine.ini value and refuses a bad one with a message
 * naming the file and line, accepts decimal or hex numbers, ignores unknown keys, reads back what
 * WriteMachine writes, and refuses a machine whose machine.ini, drive folder or registry.reg is
 * missing, of the wrong kind or malformed; after a refusal no machine stays open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/win32.h"
#include "tests/test_machine.h"

namespace {

// Binary mode keeps "\r\n" as written; the temporary stream is closed at the end of the statement,
// so the file is complete before OpenMachine reads it.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A machine folder whose machine.ini is replaced by the test.
struct HandWrittenMachine : TestMachine {
  bool Open(const std::string& ini) {
    WriteText(Dir + "/machine.ini", ini);
    return emu::OpenMachine(Dir);
  }
};

// Each case must fail on its own line, and the message must contain its reason.
TEST(MachineIni, EveryValueIsCheckedAndTheErrorNamesTheLine) {
  const struct {
    const char* line;
    const char* reason;  // part of the message
  } cases[] = {
      {"drive.E=79999999999999999999", "drive type \"79999999999999999999\""},
      {"drive.E=4294967296,drives/C", "drive type"},
      {"drive.E=floppy,drives/C", "drive type \"floppy\""},
      {"drive.E=fixed,", "no folder"},
      {"drive.1=fixed,drives/C", "names no drive letter"},
      {"drive.EF=fixed,drives/C", "names no drive letter"},
      {"platform=99999999999", "platform: \"99999999999\" is not a number"},
      {"major=-1", "major"},
      {"minor=4x", "minor"},
      {"build=", "build"},
      {"build=0x", "build"},
      {"codepage.ansi=1", "not a code page"},
      {"codepage.oem=12345", "not a code page"},
      {"codepage.ansi=abc", "codepage.ansi"},
      {"shell32.version=4.72.99999.1", "shell32.version"},
      {"shell32.version=1.2.3.4.5", "shell32.version"},
      {"shell32.version=4..1", "shell32.version"},
      {"shell32.SHEmptyRecycleBinA=yes", "neither 0 nor 1"},
      {"just some words", "expected key=value"},
  };
  for (const auto& c : cases) {
    HandWrittenMachine m;
    ASSERT_FALSE(m.Open("# a machine\nplatform=1\n\n" + std::string(c.line) + "\nmajor=4\n")) << c.line;
    const std::string& error = emu::MachineError();
    EXPECT_EQ(error.rfind("machine.ini line 4: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // Nothing of the refused machine stays open.
    EXPECT_EQ(emu::MachineDir(), "");
    // With no machine open, C: has no root.
    EXPECT_EQ(GetDriveTypeA("C:\\"), (UINT)DRIVE_NO_ROOT_DIR);
  }
}

TEST(MachineIni, NumbersTakeDecimalOrHexAndUnknownKeysAreLeftAlone) {
  HandWrittenMachine m;
  std::filesystem::create_directories(m.Dir + "/d");
  // Exercises "\r\n" line ends, blanks around '=', hex ("0x2"), a lowercase drive letter, an empty
  // shell32.version, a numeric drive type and a relative folder "d" made just above.
  ASSERT_TRUE(m.Open("platform=0x2\r\nmajor = 5\nbuild=4294967295\nfuture.key=whatever\n"
                     "codepage.ansi=1251\ncodepage.oem=866\nshell32.version=\n"
                     "drive.c=fixed,drives/C\ndrive.D=7,d\n"))
      << emu::MachineError();
  EXPECT_EQ(emu::MachineError(), "");
  const emu::MachineSpec& desc = emu::Machine();
  EXPECT_EQ(desc.platformId, 2u);
  EXPECT_EQ(desc.majorVersion, 5u);
  // 4294967295 is the largest DWORD and is accepted, while "drive.E=4294967296" is refused in the
  // cases above.
  EXPECT_EQ(desc.buildNumber, 4294967295u);
  EXPECT_EQ(desc.ansiCodePage, 1251u);
  EXPECT_EQ(desc.shell32Version, "");
  ASSERT_EQ(desc.drives.size(), 2u);
  EXPECT_EQ(desc.drives[1].type, 7u);
  EXPECT_EQ(GetDriveTypeA("D:\\"), 7u);

  // A drive type given as a number is written so that it reads back.
  emu::MachineSpec written = desc;
  ASSERT_TRUE(emu::WriteMachine(m.Dir, written));
  ASSERT_TRUE(emu::OpenMachine(m.Dir)) << emu::MachineError();
  EXPECT_EQ(emu::Machine().drives[1].type, 7u);
}

TEST(MachineIni, MissingFilesAndFoldersAreErrors) {
  HandWrittenMachine m;
  // The error reports the third line and the folder joined onto the machine folder.
  EXPECT_FALSE(m.Open("platform=1\ndrive.C=fixed,drives/C\ndrive.E=fixed,no/such/folder\n"));
  EXPECT_EQ(emu::MachineError(),
            "machine.ini line 3: drive E: folder " + m.Dir + "/no/such/folder does not exist");
  WriteText(m.Dir + "/plain", "");
  // An absolute folder path that names a plain file is refused too.
  EXPECT_FALSE(m.Open("drive.F=fixed," + m.Dir + "/plain\n"));
  EXPECT_NE(emu::MachineError().find("line 1: drive F: folder " + m.Dir + "/plain is not a folder"),
            std::string::npos);

  // A machine folder that does not exist fails on reading machine.ini.
  EXPECT_FALSE(emu::OpenMachine(m.Dir + "/nothing-here"));
  EXPECT_NE(emu::MachineError().find("machine.ini: cannot be read"), std::string::npos);
  std::filesystem::create_directories(m.Dir + "/folder-machine/machine.ini");
  EXPECT_FALSE(emu::OpenMachine(m.Dir + "/folder-machine"));
  EXPECT_NE(emu::MachineError().find("is a folder"), std::string::npos);

  // registry.reg: a folder in its place, or a malformed line, refuses the
  // machine too; a machine without one has an empty registry.
  ASSERT_TRUE(m.Open("drive.C=fixed,drives/C\n"));
  std::filesystem::remove(m.Dir + "/registry.reg");
  EXPECT_TRUE(emu::OpenMachine(m.Dir)) << emu::MachineError();
  std::filesystem::create_directories(m.Dir + "/registry.reg");
  EXPECT_FALSE(emu::OpenMachine(m.Dir));
  EXPECT_NE(emu::MachineError().find("registry.reg: cannot be read: is a folder"), std::string::npos);
  std::filesystem::remove(m.Dir + "/registry.reg");
  WriteText(m.Dir + "/registry.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"X\"=dword:1g\r\n");
  EXPECT_FALSE(emu::OpenMachine(m.Dir));
  EXPECT_EQ(emu::MachineError(), "registry.reg line 4: dword: needs one to eight hexadecimal digits");
  // A refused registry also leaves no machine open.
  EXPECT_EQ(emu::MachineDir(), "");
}

}  // namespace
