// The script language, one command per line: a verb, then its argument text
// up to the end of the line. Lines whose first non-blank character is '#'
// are comments; blank lines are skipped; a CR before the line end is ignored.
#pragma once

#include <istream>
#include <string>
#include <vector>

struct ScriptLine {
  int number = 0;    // 1-based line number in the script
  std::string verb;  // "open", "key", "answer", ...
  std::string rest;  // the argument text, blanks trimmed at both ends
};

std::vector<ScriptLine> ReadScript(std::istream& in);
// Reads the whole script file `path` ("-": standard input). A file that
// cannot be read to its end (missing, a folder, a read error) is no script:
// false with the reason in `error`, never an empty script.
bool ReadScriptFile(const std::string& path, std::vector<ScriptLine>& lines, std::string& error);

// Splits off the first blank-separated word of `text`; `text` keeps the rest.
std::string TakeWord(std::string& text);
// A whole decimal number (optionally negative); false for anything else.
bool ParseNumber(const std::string& text, int& value);
