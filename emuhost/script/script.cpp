/*
 * Reads a script from a file or standard input into numbered commands, and supplies the word and
 * number parsing used on their argument text. ReadScriptFile loads the whole input before
 * ReadScript splits it, so a read error yields an error instead of a partial script.
 */
#include "emuhost/script/script.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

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

bool ReadScriptFile(const std::string& path, std::vector<ScriptLine>& lines, std::string& error) {
  bool standardInput = path == "-";
  // Binary mode keeps CRs in the text; Trimmed strips them from each line.
  FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot read script " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  char block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  // errno is taken before fclose, which could change it; EIO is reported when the read error left
  // errno at zero.
  int failure = std::ferror(file) ? errno : 0;
  bool failed = std::ferror(file) != 0;
  // Standard input is never closed here.
  if (!standardInput) std::fclose(file);
  if (failed) {
    error = "cannot read script " + (standardInput ? std::string("from standard input") : path) + ": " +
            std::strerror(failure ? failure : EIO);
    return false;
  }
  std::istringstream in(text);
  lines = ReadScript(in);
  return true;
}

std::string TakeWord(std::string& text) {
  text = Trimmed(text);
  // For "  open disks 0" the word is open and text becomes disks 0.
  size_t blank = text.find_first_of(" \t");
  std::string word = text.substr(0, blank);
  text = blank == std::string::npos ? std::string() : Trimmed(text.substr(blank));
  return word;
}

bool ParseNumber(const std::string& text, int& value) {
  // The length limit means a negative number has at most nine digits, so INT_MIN itself is
  // refused.
  if (text.empty() || text.size() > 10) return false;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  // Ten digits can exceed an int: such a number is refused, not wrapped.
  if (*end || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = (int)parsed;
  return true;
}
