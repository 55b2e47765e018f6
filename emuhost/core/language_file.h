// The module's message files: one per language, beside the module, in the
// OEM code page of that language.
//
//   // comment lines and empty lines are skipped
//   .Language=English,English
//   "text of message 0"
//   "text of message 1"
#pragma once

#include <string>
#include <vector>

struct LanguageFile {
  std::string name;         // "English"
  std::string description;  // "English"
  std::vector<std::string> messages;  // by message number, OEM text
};

// False with a reason ("line 7: ...") when the text is not a message file.
bool ParseLanguageFile(const std::string& text, LanguageFile& out, std::string& error);

// Picks the file of language `wanted` among the *.lng files of `folder`,
// else the English one, else the first in file name order.
bool LoadLanguage(const std::string& folder, const std::string& wanted, LanguageFile& out,
                  std::string& error);
