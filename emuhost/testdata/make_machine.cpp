// Writes a fresh emulated machine for scenario runs:
//   emuhost_machine DIR [win98|win98ru|nt]
// win98: Windows 98 with shell 4.72, code pages 1252/437; win98ru: the same
// with the Russian code pages 1251/866; nt: Windows NT 4 with shell 4.00,
// code pages 1252/437. Each has one fixed drive C:.
#include <cstdio>
#include <string>

#include "platform/emu/machine.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: emuhost_machine DIR [win98|win98ru|nt]\n");
    return 2;
  }
  std::string kind = argc == 3 ? argv[2] : "win98";
  emu::MachineSpec desc;
  if (kind == "nt") {
    desc.platformId = VER_PLATFORM_WIN32_NT;
    desc.majorVersion = 4;
    desc.minorVersion = 0;
    desc.buildNumber = 1381;
    desc.shell32Version = "4.0.1381.4";
  } else if (kind == "win98ru") {
    desc.ansiCodePage = 1251;
    desc.oemCodePage = 866;
  } else if (kind != "win98") {
    std::fprintf(stderr, "emuhost_machine: unknown machine kind %s\n", kind.c_str());
    return 2;
  }
  if (!emu::WriteMachine(argv[1], desc)) {
    std::fprintf(stderr, "emuhost_machine: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
