// Fuzz target: the host's reading of a module's language file (.lng).
//
// Rules checked beyond "no crash":
//  - text that is refused says why, naming the line when one is at fault;
//  - a file that is taken has a language name, and its messages hold no line
//    break; written out again as a language file it reads back the same.
#include <string>

#include "emuhost/core/language_file.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  LanguageFile file;
  std::string error;
  if (!ParseLanguageFile(text, file, error)) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0 || error == "no .Language line", error);
    return 0;
  }
  std::string written = ".Language=" + file.name + "," + file.description + "\r\n";
  for (const std::string& message : file.messages) {
    FUZZ_CHECK(message.find('\n') == std::string::npos, "message holds a line break");
    written += "\"" + message + "\"\r\n";
  }
  LanguageFile again;
  FUZZ_CHECK(ParseLanguageFile(written, again, error), error + "\n" + written);
  FUZZ_CHECK(again.messages == file.messages, written);
  return 0;
}
