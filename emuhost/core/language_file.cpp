/*
 * Reads the module's message files. ParseLanguageFile checks one text for a .Language= header
 * followed by one double-quoted message per line. LoadLanguage parses every .lng file in a folder
 * and picks one by the language name in its header.
 */
#include "emuhost/core/language_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Trimmed(const std::string& line) {
  // Removing carriage returns here is what lets CRLF files parse after getline splits on newlines
  // alone.
  size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  size_t last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

bool SameLanguage(const std::string& a, const std::string& b) {
  // The four-iterator std::equal also compares lengths, so "Eng" does not match "English".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
  });
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

}  // namespace

bool ParseLanguageFile(const std::string& text, LanguageFile& out, std::string& error) {
  // out is cleared first, but after an error it can still hold the header and the messages read
  // before the bad line.
  out = LanguageFile();
  bool haveHeader = false;
  std::istringstream lines(text);
  std::string raw;
  // Numbers count every physical line, skipped ones included, so an error names the line as it
  // stands in the file.
  for (int number = 1; std::getline(lines, raw); ++number) {
    std::string line = Trimmed(raw);
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    if (!haveHeader) {
      const std::string tag = ".Language=";
      if (line.rfind(tag, 0) != 0) {
        error = "line " + std::to_string(number) + ": expected " + tag;
        return false;
      }
      std::string value = line.substr(tag.size());
      size_t comma = value.find(',');
      out.name = Trimmed(value.substr(0, comma));
      out.description = comma == std::string::npos ? out.name : Trimmed(value.substr(comma + 1));
      haveHeader = true;
      continue;
    }
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
      error = "line " + std::to_string(number) + ": message not in double quotes";
      return false;
    }
    // The quotes are stripped and nothing inside is unescaped; a line of just two quotes gives an
    // empty message.
    out.messages.push_back(line.substr(1, line.size() - 2));
  }
  if (!haveHeader) {
    error = "no .Language line";
    return false;
  }
  return true;
}

bool LoadLanguage(const std::string& folder, const std::string& wanted, LanguageFile& out,
                  std::string& error) {
  std::vector<std::filesystem::path> files;
  std::error_code failure;
  // With the error_code overload, an unreadable folder gives no entries and ends in the "no
  // language file" error instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    std::string extension = entry.path().extension().string();
    if (entry.is_regular_file(failure) && SameLanguage(extension, ".lng"))
      files.push_back(entry.path());
  }
  // Sorting makes the last fallback the first file in name order; files that fail to read or parse
  // are then dropped without a word.
  std::sort(files.begin(), files.end());

  std::vector<LanguageFile> parsed;
  for (const auto& path : files) {
    std::string text, reason;
    LanguageFile file;
    if (ReadWholeFile(path, text) && ParseLanguageFile(text, file, reason))
      parsed.push_back(std::move(file));
  }
  if (parsed.empty()) {
    error = "no language file in " + folder;
    return false;
  }
  // The match is on the header's name, not the file name; when wanted is "English", the second
  // pass just repeats the first.
  for (const std::string& name : {wanted, std::string("English")}) {
    for (const LanguageFile& file : parsed) {
      if (SameLanguage(file.name, name)) {
        out = file;
        return true;
      }
    }
  }
  out = parsed.front();
  return true;
}
