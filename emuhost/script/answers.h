// Answers the script queues for the questions the module will ask: message
// boxes, dialogs and the editor, each taken in order by the next such call.
//
//   answer message 0|1|...|esc
//   answer dialog N|esc [check I=0|1]... [field I=TEXT]
//   field I=TEXT         (further edit fields of the last dialog answer)
//   check I=0|1          (further check boxes of the last dialog answer)
//   answer editor modified|unchanged|failed [TEXT]
//
// TEXT runs to the end of the line, blanks inside kept; it is UTF-8 and is
// handed to the module in the OEM code page.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

struct DialogAnswer {
  int closingItem = -1;  // -1: Esc
  std::vector<std::pair<int, std::string>> fields;  // edit item -> new text (UTF-8)
  std::vector<std::pair<int, int>> checks;          // check box item -> Selected
};

struct EditorAnswer {
  int result = 2;  // EEC_OPEN_ERROR 0, EEC_MODIFIED 1, EEC_NOT_MODIFIED 2
  bool writes = false;
  std::string text;  // new file content when `writes` (UTF-8, stored as OEM)
};

struct AnswerQueue {
  std::deque<int> messages;  // button index, -1 for Esc
  std::deque<DialogAnswer> dialogs;
  std::deque<EditorAnswer> editors;

  // One text per answer not taken: "message 0", "dialog 12", "editor modified".
  std::vector<std::string> Unused() const;
};

// The text after "answer"; false with a reason when it is malformed.
bool ParseAnswer(const std::string& text, AnswerQueue& queue, std::string& error);
// A "field I=TEXT" or "check I=V" line or clause for the last dialog answer.
bool ParseDialogDetail(const std::string& verb, const std::string& text, AnswerQueue& queue,
                       std::string& error);
