// Fuzz target: machine.ini as the emulated platform reads it.
//
// Rules checked beyond "no crash":
//  - text that is refused is refused with "machine.ini line N: reason", N a
//    line of the text;
//  - a description that is taken, written out again as WriteMachine writes
//    it, reads back as the same description.
#include <string>

#include "fuzz/harness.h"

namespace {

bool Same(const emu::MachineSpec& a, const emu::MachineSpec& b) {
  if (a.platformId != b.platformId || a.majorVersion != b.majorVersion ||
      a.minorVersion != b.minorVersion || a.buildNumber != b.buildNumber ||
      a.shell32Version != b.shell32Version ||
      a.shell32HasEmptyRecycleBin != b.shell32HasEmptyRecycleBin ||
      a.ansiCodePage != b.ansiCodePage || a.oemCodePage != b.oemCodePage ||
      a.userSid != b.userSid || a.drives.size() != b.drives.size())
    return false;
  for (size_t i = 0; i < a.drives.size(); ++i)
    if (a.drives[i].letter != b.drives[i].letter || a.drives[i].type != b.drives[i].type ||
        a.drives[i].folder != b.drives[i].folder)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  emu::MachineSpec desc;
  std::string error;
  if (!emu::ParseMachineDescription(text, desc, error)) {
    const std::string prefix = "machine.ini line ";
    FUZZ_CHECK(error.rfind(prefix, 0) == 0, error);
    long line = std::strtol(error.c_str() + prefix.size(), nullptr, 10);
    long lines = 1;
    for (char c : text) lines += c == '\n';
    FUZZ_CHECK(line >= 1 && line <= lines, error);
    return 0;
  }
  FUZZ_CHECK(error.empty(), error);
  std::string written = emu::MachineDescriptionText(desc);
  emu::MachineSpec again;
  FUZZ_CHECK(emu::ParseMachineDescription(written, again, error), error + "\n" + written);
  FUZZ_CHECK(Same(desc, again), written);
  return 0;
}
