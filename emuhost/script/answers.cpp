/*
 * Parses answer lines into an AnswerQueue and names the answers never taken. A dialog answer is
 * queued before its clauses are read, because ParseDialogDetail always edits the last queued
 * dialog answer. If any clause fails, the answer is popped again, so a refused line queues
 * nothing.
 */
#include "emuhost/script/answers.h"

#include "emuhost/script/script.h"

namespace {

// Either spelling of esc stands for -1; any other word must be a non-negative number, so -2 is
// refused.
bool ParseChoice(const std::string& word, int& value) {
  if (word == "esc" || word == "Esc") {
    value = -1;
    return true;
  }
  return ParseNumber(word, value) && value >= 0;
}

// "I=rest": the item number and the text after '='.
bool SplitAssignment(const std::string& text, int& item, std::string& value) {
  // Only the first '=' splits, so in 6=a=b the item is 6 and the value is a=b.
  size_t equals = text.find('=');
  if (equals == std::string::npos) return false;
  value = text.substr(equals + 1);
  return ParseNumber(text.substr(0, equals), item) && item >= 0;
}

}  // namespace

std::vector<std::string> AnswerQueue::Unused() const {
  std::vector<std::string> unused;
  for (int answer : messages)
    unused.push_back("message " + (answer < 0 ? std::string("esc") : std::to_string(answer)));
  for (const DialogAnswer& answer : dialogs)
    unused.push_back("dialog " + (answer.closingItem < 0 ? std::string("esc")
                                                         : std::to_string(answer.closingItem)));
  // Indexed by EditorAnswer::result, whose values 0, 1 and 2 are the only ones ParseAnswer sets.
  static const char* const kEditorWords[] = {"failed", "modified", "unchanged"};
  for (const EditorAnswer& answer : editors)
    unused.push_back(std::string("editor ") + kEditorWords[answer.result]);
  return unused;
}

bool ParseDialogDetail(const std::string& verb, const std::string& text, AnswerQueue& queue,
                       std::string& error) {
  if (queue.dialogs.empty()) {
    error = verb + " without a dialog answer before it";
    return false;
  }
  int item = 0;
  std::string value;
  if (!SplitAssignment(text, item, value)) {
    error = "expected " + verb + " I=VALUE";
    return false;
  }
  DialogAnswer& answer = queue.dialogs.back();
  // A field keeps all of its text; any other verb reaching here is a check and needs a
  // non-negative number.
  if (verb == "field") {
    answer.fields.emplace_back(item, value);
    return true;
  }
  int selected = 0;
  if (!ParseNumber(value, selected) || selected < 0) {
    error = "expected check I=0 or check I=1";
    return false;
  }
  answer.checks.emplace_back(item, selected);
  return true;
}

bool ParseAnswer(const std::string& text, AnswerQueue& queue, std::string& error) {
  std::string rest = text;
  std::string kind = TakeWord(rest);
  std::string choice = TakeWord(rest);
  if (kind == "message") {
    int button = 0;
    if (!ParseChoice(choice, button) || !rest.empty()) {
      error = "expected: answer message N|esc";
      return false;
    }
    queue.messages.push_back(button);
    return true;
  }
  if (kind == "dialog") {
    DialogAnswer answer;
    if (!ParseChoice(choice, answer.closingItem)) {
      error = "expected: answer dialog N|esc [check I=V]... [field I=TEXT]";
      return false;
    }
    queue.dialogs.push_back(answer);
    while (!rest.empty()) {
      std::string verb = TakeWord(rest);
      if (verb == "field") {
        // A field clause takes the rest of the line as its text, so it ends the clause list: in
        // field 6=C:\RECYCLED; D:\x the blank stays in the value.
        if (ParseDialogDetail(verb, rest, queue, error)) return true;
        queue.dialogs.pop_back();
        return false;
      }
      if (verb != "check") {
        error = "unknown dialog answer clause: " + verb;
        queue.dialogs.pop_back();
        return false;
      }
      // A check clause is one word, such as 7=1, and further clauses may follow it.
      std::string clause = TakeWord(rest);
      if (!ParseDialogDetail(verb, clause, queue, error)) {
        queue.dialogs.pop_back();
        return false;
      }
    }
    return true;
  }
  if (kind == "editor") {
    EditorAnswer answer;
    if (choice == "failed") answer.result = 0;
    else if (choice == "modified") answer.result = 1;
    else if (choice == "unchanged") answer.result = 2;
    else {
      error = "expected: answer editor modified|unchanged|failed [TEXT]";
      return false;
    }
    // Any text after the result word means the editor writes it; with none, nothing is written.
    answer.writes = !rest.empty();
    answer.text = rest;
    queue.editors.push_back(answer);
    return true;
  }
  error = "expected: answer message|dialog|editor ...";
  return false;
}
