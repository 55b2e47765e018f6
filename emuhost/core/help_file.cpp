/*
 * Parses help-file text into topics, picks one of a folder's *.hlf files by language, and turns a
 * marked-up line into the text a reader sees plus its links. ParseHelpFile uses ShownHelpLine for
 * titles, and LoadHelp uses ParseHelpFile on each file. Names compare without regard to ASCII
 * case.
 */
#include "emuhost/core/help_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool SameName(const std::string& a, const std::string& b) {
  // The four-iterator equal is false when the lengths differ, so "Keys" never matches "Keys2".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
  });
}

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

}  // namespace

const HelpTopic* HelpFile::Find(const std::string& name) const {
  for (const HelpTopic& topic : topics)
    if (SameName(topic.name, name)) return &topic;
  return nullptr;
}

bool ParseHelpFile(const std::string& text, HelpFile& out, std::string& error) {
  out = HelpFile();
  std::istringstream lines(text);
  std::string raw;
  bool haveHeader = false;
  for (int number = 1; std::getline(lines, raw); ++number) {
    std::string line = WithoutLineEnd(raw);
    if (!haveHeader) {
      if (line.empty()) continue;
      const std::string tag = ".Language=";
      // Blank lines before it are skipped; the first other line must start with the tag, else
      // parsing fails with that line's number.
      if (line.rfind(tag, 0) != 0) {
        error = "line " + std::to_string(number) + ": expected " + tag;
        return false;
      }
      std::string value = line.substr(tag.size());
      // The language is the text up to the first comma: ".Language=English,English" gives
      // "English".
      out.language = value.substr(0, value.find(','));
      haveHeader = true;
      continue;
    }
    // A line starting with "@@" is not a topic, and a lone "@" is too short to name one; both fall
    // through as text.
    if (line.size() > 1 && line[0] == '@' && line[1] != '@') {
      out.topics.push_back(HelpTopic{line.substr(1), std::string(), {}});
      continue;
    }
    if (out.topics.empty()) continue;  // text before the first topic
    HelpTopic& topic = out.topics.back();
    // Only the first line of a topic can be its title: "$ #The title#" loses the leading "$" and
    // spaces, then its # marks, giving "The title".
    if (topic.title.empty() && topic.lines.empty() && line.rfind("$", 0) == 0) {
      size_t start = line.find_first_not_of(" $");
      topic.title = ShownHelpLine(start == std::string::npos ? "" : line.substr(start));
      continue;
    }
    topic.lines.push_back(line);
  }
  if (!haveHeader) {
    error = "no .Language line";
    return false;
  }
  // Trailing blank lines of each topic show nothing.
  for (HelpTopic& topic : out.topics)
    while (!topic.lines.empty() && topic.lines.back().find_first_not_of(' ') == std::string::npos)
      topic.lines.pop_back();
  return true;
}

bool LoadHelp(const std::string& folder, const std::string& wanted, HelpFile& out) {
  std::vector<std::filesystem::path> files;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure))
    if (entry.is_regular_file(failure) && SameName(entry.path().extension().string(), ".hlf"))
      files.push_back(entry.path());
  // Sorting makes the first-file fallback follow file name order rather than directory order.
  std::sort(files.begin(), files.end());

  std::vector<HelpFile> parsed;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    HelpFile file;
    std::string reason;
    // A file that cannot be read or is not a help file is skipped; a missing folder yields no
    // entries, so both end in false below when nothing parses.
    if (in && ParseHelpFile(content.str(), file, reason)) parsed.push_back(std::move(file));
  }
  if (parsed.empty()) return false;
  for (const std::string& name : {wanted, std::string("English")})
    for (const HelpFile& file : parsed)
      if (SameName(file.language, name)) {
        out = file;
        return true;
      }
  out = parsed.front();
  return true;
}

std::string ShownHelpLine(const std::string& line, std::vector<HelpLink>* links) {
  std::string shown;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Doubled marks are checked first, so "~~" never opens a link.
    if ((c == '#' || c == '~') && i + 1 < line.size() && line[i + 1] == c) {
      shown += c;  // doubled: the character itself
      ++i;
    } else if (c == '#') {
      // highlight on or off: shows nothing
    } else if (c == '~') {
      size_t textEnd = line.find('~', i + 1);
      size_t topicStart = textEnd == std::string::npos ? textEnd : textEnd + 1;
      size_t topicEnd = topicStart != std::string::npos && topicStart < line.size() && line[topicStart] == '@'
                            ? line.find('@', topicStart + 1)
                            : std::string::npos;
      // A '~' without a closing '~' followed by '@...@' is shown as it is, and scanning goes on at
      // the next character.
      if (topicEnd == std::string::npos) {
        shown += c;
        continue;
      }
      HelpLink link;
      link.start = shown.size();
      std::string text = line.substr(i + 1, textEnd - i - 1);
      link.length = text.size();
      link.topic = line.substr(topicStart + 1, topicEnd - topicStart - 1);
      shown += text;
      if (links) links->push_back(link);
      // For "x ~ab~@T@ y" the link is found at i 2 with textEnd 5, topicStart 6 and topicEnd 8; it
      // records start 2, length 2 and topic "T", and the loop resumes after the second '@'.
      i = topicEnd;
    } else {
      shown += c;
    }
  }
  return shown;
}
