// Fuzz target: registry.reg as the emulated platform reads it.
//
// Rules checked beyond "no crash":
//  - text that is refused is refused with "registry.reg line N: reason", N a
//    line of the text, and leaves an empty registry;
//  - a registry that is taken, saved and read again is the same registry:
//    its saved text reads back and saves to the very same text.
#include <cstdlib>
#include <string>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!emu::ParseRegistryText(text, error)) {
    const std::string prefix = "registry.reg line ";
    FUZZ_CHECK(error.rfind(prefix, 0) == 0, error);
    long line = std::strtol(error.c_str() + prefix.size(), nullptr, 10);
    long lines = 1;
    for (char c : text) lines += c == '\n';
    FUZZ_CHECK(line >= 1 && line <= lines, error);
    FUZZ_CHECK(emu::RegistryText() == "REGEDIT4\r\n\r\n", "a refused registry left keys behind");
    return 0;
  }
  const std::string saved = emu::RegistryText();
  FUZZ_CHECK(emu::ParseRegistryText(saved, error), error + "\n" + saved);
  FUZZ_CHECK(emu::RegistryText() == saved, "saved:\n" + saved + "\nsaved again:\n" + emu::RegistryText());
  return 0;
}
