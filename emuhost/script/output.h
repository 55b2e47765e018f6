// The scripted front end's record of what happens: one line per event,
// fields separated by TAB, texts in UTF-8. Control characters inside a field
// are written as \t, \n, \r or \xNN so that every record stays on its line.
//
// Records are kept in a buffer and written out by Flush: the script runner
// flushes at the end of every command, and before anything goes to the
// diagnostics stream, so that standard output and standard error keep
// their order.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class Output {
 public:
  Output(std::ostream& out, std::ostream& diagnostics) : out_(out), diagnostics_(diagnostics) {}
  ~Output() { Flush(); }

  void Line(const std::vector<std::string>& fields);
  // A record field by field: Field for each, then End.
  Output& Field(std::string_view text);
  void End();
  // "error<TAB>text", also written to the diagnostics stream; counts as a
  // problem of the run.
  void Error(const std::string& text);
  int Problems() const { return problems_; }
  void Flush();

 private:
  std::ostream& out_;
  std::ostream& diagnostics_;
  std::string buffer_;
  bool lineStarted_ = false;
  int problems_ = 0;
};

std::string EscapedField(const std::string& text);
