// The module's help files: one per language, beside the module, in the OEM
// code page of that language.
//
//   .Language=English,English
//   @Topic
//   $ #Title of the topic#
//    text, with ~links~@Other topic@ and #highlighted# words
#pragma once

#include <string>
#include <vector>

struct HelpTopic {
  std::string name;
  std::string title;               // without the # marks
  std::vector<std::string> lines;  // as written, OEM text
};

struct HelpFile {
  std::string language;
  std::vector<HelpTopic> topics;
  const HelpTopic* Find(const std::string& name) const;  // null when missing
};

// False with a reason ("line 3: ...") when the text is not a help file.
bool ParseHelpFile(const std::string& text, HelpFile& out, std::string& error);

// Picks the file of language `wanted` among the *.hlf files of `folder`,
// else the English one, else the first in file name order. False when the
// folder holds none.
bool LoadHelp(const std::string& folder, const std::string& wanted, HelpFile& out);

// A link inside a shown line: the text shown and the topic it leads to.
struct HelpLink {
  size_t start = 0, length = 0;  // in the shown line
  std::string topic;
};

// A line as a reader sees it: "#" marks dropped ("##" shows one), a link
// "~text~@Topic@" shown as its text and reported in `links`.
std::string ShownHelpLine(const std::string& line, std::vector<HelpLink>* links = nullptr);
