// Fuzz target: the host's script language: the lines as read, then each
// line's argument through the parser its command uses (keys, answers and
// their dialog details, numbers).
//
// Rules checked beyond "no crash":
//  - lines come in rising line numbers; a command word is never empty and
//    holds no blank; arguments have no blanks at either end;
//  - a key that parses is named canonically, and that name parses back to
//    the same key;
//  - a number that parses is that number in decimal;
//  - a refused answer says why.
#include <sstream>
#include <string>

#include "emuhost/script/answers.h"
#include "emuhost/core/keys.h"
#include "emuhost/script/script.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<ScriptLine> lines = ReadScript(in);
  int previous = 0;
  AnswerQueue answers;
  for (const ScriptLine& line : lines) {
    FUZZ_CHECK(line.number > previous, "line numbers do not rise");
    previous = line.number;
    FUZZ_CHECK(!line.verb.empty() && line.verb.find_first_of(" \t") == std::string::npos,
               "command word [" + line.verb + "]");
    FUZZ_CHECK(line.rest.empty() || (line.rest.find_first_of(" \t") != 0 &&
                                     line.rest.find_last_of(" \t") != line.rest.size() - 1),
               "argument [" + line.rest + "]");

    KeyPress key;
    if (ParseKey(line.rest, key)) {
      std::string name = KeyName(key);
      KeyPress again;
      FUZZ_CHECK(ParseKey(name, again) && again.code == key.code && again.state == key.state,
                 line.rest + " is named " + name);
    }
    int number = 0;
    if (ParseNumber(line.rest, number)) {
      int again = 0;
      FUZZ_CHECK(ParseNumber(std::to_string(number), again) && again == number,
                 line.rest + " read as " + std::to_string(number));
      FUZZ_CHECK(std::strtol(line.rest.c_str(), nullptr, 10) == number,
                 line.rest + " read as " + std::to_string(number));
    }
    std::string error;
    if (line.verb == "answer") {
      if (!ParseAnswer(line.rest, answers, error)) FUZZ_CHECK(!error.empty(), line.rest);
    } else if (line.verb == "field" || line.verb == "check") {
      if (!ParseDialogDetail(line.verb, line.rest, answers, error)) FUZZ_CHECK(!error.empty(), line.rest);
    }
    std::string rest = line.rest;
    std::string word = TakeWord(rest);
    FUZZ_CHECK(word.find_first_of(" \t") == std::string::npos, "word [" + word + "]");
  }
  (void)answers.Unused();
  return 0;
}
