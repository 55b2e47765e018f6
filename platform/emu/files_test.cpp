/*
 * Checks that GetDriveTypeA reports each letter's type from the machine description, and
 * DRIVE_NO_ROOT_DIR for a letter the description leaves out.
 */
#include <gtest/gtest.h>

#include "tests/test_machine.h"
#include "platform/win32.h"

namespace {

TEST(Files, DriveTypesComeFromTheDescription) {
  emu::MachineSpec desc;
  desc.drives = {{'C', DRIVE_FIXED, "drives/C"}, {'E', DRIVE_CDROM, "drives/E"},
                 {'F', DRIVE_REMOTE, "drives/F"}, {'A', DRIVE_REMOVABLE, "drives/A"}};
  TestMachine m(desc);
  EXPECT_EQ(GetDriveTypeA("C:\\"), (UINT)DRIVE_FIXED);
  // A lower-case letter with no trailing backslash still names drive C.
  EXPECT_EQ(GetDriveTypeA("c:"), (UINT)DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("E:\\"), (UINT)DRIVE_CDROM);
  EXPECT_EQ(GetDriveTypeA("F:\\"), (UINT)DRIVE_REMOTE);
  EXPECT_EQ(GetDriveTypeA("A:\\"), (UINT)DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveTypeA("D:\\"), (UINT)DRIVE_NO_ROOT_DIR);
}

}  // namespace
