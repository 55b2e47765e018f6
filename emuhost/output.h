// The host's record of what happens: one line per event, fields separated by
// TAB, texts in UTF-8. Control characters inside a field are written as \t,
// \n, \r or \xNN so that every record stays on its line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class Output {
 public:
  Output(std::ostream& out, std::ostream& diagnostics) : out_(out), diagnostics_(diagnostics) {}

  void Line(const std::vector<std::string>& fields);
  // "error<TAB>text", also written to the diagnostics stream; counts as a
  // problem of the run.
  void Error(const std::string& text);
  int Problems() const { return problems_; }

 private:
  std::ostream& out_;
  std::ostream& diagnostics_;
  int problems_ = 0;
};

std::string EscapedField(const std::string& text);
std::string Hex(unsigned long value);  // "0x24F"
