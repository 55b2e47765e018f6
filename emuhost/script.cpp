/*
 * Splits script text into numbered commands of a verb and argument text, with the word and number
 * helpers that later parse those arguments.
 */
#include "emuhost/script.h"

#include <cstdlib>

namespace {

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<ScriptLine> ReadScript(std::istream& in) {
  std::vector<ScriptLine> lines;
  std::string raw;
  // Every physical line is counted, skipped ones too, so the numbers match the file.
  for (int number = 1; std::getline(in, raw); ++number) {
    std::string text = Trimmed(raw);
    if (text.empty() || text[0] == '#') continue;
    ScriptLine line;
    line.number = number;
    line.verb = TakeWord(text);
    line.rest = text;
    lines.push_back(line);
  }
  return lines;
}

std::string TakeWord(std::string& text) {
  text = Trimmed(text);
  size_t blank = text.find_first_of(" \t");
  std::string word = text.substr(0, blank);
  text = blank == std::string::npos ? std::string() : Trimmed(text.substr(blank));
  return word;
}

bool ParseNumber(const std::string& text, int& value) {
  if (text.empty() || text.size() > 10) return false;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  // Any character strtol did not consume, such as the x in 12x, refuses the whole text.
  if (*end) return false;
  value = (int)parsed;
  return true;
}
