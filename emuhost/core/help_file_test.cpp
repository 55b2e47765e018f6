/*
 * Checks the help parser, the shown form of marked-up lines, and the module's own help files in
 * both languages, including that every link names an existing topic.
 */
#include "emuhost/core/help_file.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(HelpFile, TopicsTitlesAndLines) {
  HelpFile file;
  std::string error;
  // Starts with a blank CRLF line and text before the first topic, both ignored; the blank line
  // closing each topic is trimmed, so Contents keeps only " text".
  ASSERT_TRUE(ParseHelpFile("\r\n.Language=English,English\r\nignored before a topic\r\n"
                            "@Contents\r\n$ #The title#\r\n text\r\n\r\n@Other\r\n$ #Other#\r\n line ~link~@Contents@\r\n\r\n",
                            file, error))
      << error;
  EXPECT_EQ(file.language, "English");
  ASSERT_EQ(file.topics.size(), 2u);
  EXPECT_EQ(file.topics[0].name, "Contents");
  EXPECT_EQ(file.topics[0].title, "The title");
  EXPECT_EQ(file.topics[0].lines, (std::vector<std::string>{" text"}));
  EXPECT_EQ(file.Find("other"), &file.topics[1]);  // names without regard to case
  EXPECT_EQ(file.Find("Missing"), nullptr);
  // Without a .Language line, the first non-blank line is the error, numbered 1.
  EXPECT_FALSE(ParseHelpFile("@Contents\n", file, error));
  EXPECT_EQ(error, "line 1: expected .Language=");
}

TEST(HelpFile, ShownLinesDropMarksAndKeepLinks) {
  struct Case { const char* line; const char* shown; std::vector<std::string> topics; };
  // The last case has no closing '~', so the tilde stays in the shown text and gives no link.
  const Case cases[] = {
      {" #Bold# words", " Bold words", {}},
      {"a ## b ~~ c", "a # b ~ c", {}},
      {"see ~the keys~@Keys@ and ~settings~@Dialog Confirmations@.", "see the keys and settings.",
       {"Keys", "Dialog Confirmations"}},
      {"a lone ~tilde", "a lone ~tilde", {}},
  };
  for (const Case& c : cases) {
    std::vector<HelpLink> links;
    EXPECT_EQ(ShownHelpLine(c.line, &links), c.shown);
    std::vector<std::string> topics;
    for (const HelpLink& link : links) topics.push_back(link.topic);
    EXPECT_EQ(topics, c.topics) << c.line;
  }
  std::vector<HelpLink> links;
  std::string shown = ShownHelpLine("x ~ab~@T@ y", &links);
  ASSERT_EQ(links.size(), 1u);
  // start and length index the shown line: "ab" starts at 2 there, not at 3 as in the raw line.
  EXPECT_EQ(shown.substr(links[0].start, links[0].length), "ab");
}

// The module's own help files: both languages, the topics the module names,
// and no link into nowhere.
TEST(HelpFile, TheModulesFilesHoldTheirTopicsAndEveryLinkLeadsToOne) {
  for (const char* language : {"English", "Russian"}) {
    HelpFile file;
    // LANGUAGE_DIR names the folder holding the module's help files.
    ASSERT_TRUE(LoadHelp(LANGUAGE_DIR, language, file));
    EXPECT_EQ(file.language, language);
    for (const char* topic : {"Contents", "RecycledCfg", "Dialog Confirmations", "Keys", "Columns"})
      EXPECT_NE(file.Find(topic), nullptr) << language << " " << topic;
    for (const HelpTopic& topic : file.topics) {
      EXPECT_FALSE(topic.title.empty()) << topic.name;
      for (const std::string& line : topic.lines) {
        std::vector<HelpLink> links;
        ShownHelpLine(line, &links);
        for (const HelpLink& link : links) EXPECT_NE(file.Find(link.topic), nullptr) << link.topic;
      }
    }
  }
  HelpFile fallback;
  // The test expects a language with no file there to fall back to English.
  ASSERT_TRUE(LoadHelp(LANGUAGE_DIR, "German", fallback));
  EXPECT_EQ(fallback.language, "English");
}

}  // namespace
