/*
 * Checks that script reading skips comments and blank lines and keeps argument text. It also
 * checks that well-formed answers queue in order with their clauses, and that every malformed
 * answer is refused with a reason and leaves the queue empty.
 */
#include "emuhost/script/answers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "emuhost/script/script.h"

namespace {

TEST(ScriptReading, SkipsCommentsAndBlankLinesAndKeepsArgumentText) {
  std::istringstream text("# comment\r\n\r\n  open disks 0\r\nselect  My File #2.txt \n   # indented\nexit\n");
  std::vector<ScriptLine> lines = ReadScript(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_EQ(lines[0].verb, "open");
  EXPECT_EQ(lines[0].rest, "disks 0");
  EXPECT_EQ(lines[1].rest, "My File #2.txt");
  EXPECT_EQ(lines[2].verb, "exit");
  EXPECT_EQ(lines[2].rest, "");
}

TEST(AnswerParsing, QueuesMessagesDialogsAndEditorsInOrder) {
  AnswerQueue queue;
  std::string error;
  for (const char* line : {"message 0", "message esc", "dialog 12 check 1=0 check 7=1 field 6=C:\\RECYCLED; D:\\x",
                           "editor modified two words", "editor unchanged", "dialog esc"}) {
    ASSERT_TRUE(ParseAnswer(line, queue, error)) << line << ": " << error;
  }
  // The detail goes to the last dialog answer, here the dialog esc one, not the first.
  ASSERT_TRUE(ParseDialogDetail("field", "2=5", queue, error)) << error;
  EXPECT_EQ(queue.messages, (std::deque<int>{0, -1}));
  ASSERT_EQ(queue.dialogs.size(), 2u);
  const DialogAnswer& first = queue.dialogs[0];
  EXPECT_EQ(first.closingItem, 12);
  EXPECT_EQ(first.checks, (std::vector<std::pair<int, int>>{{1, 0}, {7, 1}}));
  EXPECT_EQ(first.fields, (std::vector<std::pair<int, std::string>>{{6, "C:\\RECYCLED; D:\\x"}}));
  EXPECT_EQ(queue.dialogs[1].closingItem, -1);
  EXPECT_EQ(queue.dialogs[1].fields, (std::vector<std::pair<int, std::string>>{{2, "5"}}));
  ASSERT_EQ(queue.editors.size(), 2u);
  EXPECT_TRUE(queue.editors[0].writes);
  EXPECT_EQ(queue.editors[0].text, "two words");
  EXPECT_FALSE(queue.editors[1].writes);
  // Unused lists messages, then dialogs, then editors, each in queue order, not the order in which
  // the lines were read.
  EXPECT_EQ(queue.Unused(), (std::vector<std::string>{"message 0", "message esc", "dialog 12", "dialog esc",
                                                      "editor modified", "editor unchanged"}));
}

TEST(AnswerParsing, RefusesMalformedAnswersAndQueuesNothingForThem) {
  for (const char* line : {"", "message", "message -2", "message 1 2", "dialog", "dialog x",
                           "dialog 3 check 1", "dialog 3 field x=1", "dialog 3 tick 1=1", "editor", "editor maybe",
                           "menu 1"}) {
    AnswerQueue queue;
    std::string error;
    EXPECT_FALSE(ParseAnswer(line, queue, error)) << line;
    EXPECT_FALSE(error.empty()) << line;
    EXPECT_TRUE(queue.Unused().empty()) << line;
  }
  AnswerQueue empty;
  std::string error;
  // With no dialog answer queued, a detail line has nothing to attach to.
  EXPECT_FALSE(ParseDialogDetail("field", "1=x", empty, error));
}

}  // namespace
