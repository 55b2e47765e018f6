#include "tests/test_machine.h"

emu::MachineSpec Win98Spec() {
  emu::MachineSpec s;
  s.platformId = VER_PLATFORM_WIN32_WINDOWS;
  s.majorVersion = 4;
  s.minorVersion = 10;
  s.shell32Version = "4.72.3110.1";
  s.drives = {{'C', DRIVE_FIXED, "drives/C"}};
  return s;
}

emu::MachineSpec WinNtSpec() {
  emu::MachineSpec s;
  s.platformId = VER_PLATFORM_WIN32_NT;
  s.majorVersion = 4;
  s.minorVersion = 0;
  s.buildNumber = 1381;
  s.shell32Version = "4.0.1381.4";
  s.drives = {{'C', DRIVE_FIXED, "drives/C"}};
  return s;
}
