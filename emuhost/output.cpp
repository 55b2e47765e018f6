/*
 * Formats the host's records: each field is escaped, fields are joined by TAB, and each line is
 * written with a newline and flushed. Error writes an "error" record, copies the text to the
 * diagnostics stream and raises the problem count.
 */
#include "emuhost/output.h"

#include <cstdio>

std::string EscapedField(const std::string& text) {
  std::string out;
  for (char c : text) {
    unsigned char byte = (unsigned char)c;
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (byte < 0x20 || byte == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Hex(unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lX", value);
  return text;
}

void Output::Line(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += '\t';
    line += EscapedField(fields[i]);
  }
  out_ << line << '\n';
  // Flushing after each record makes it visible as soon as it is written, even if the run stops
  // later.
  out_.flush();
}

void Output::Error(const std::string& text) {
  ++problems_;
  Line({"error", text});
  diagnostics_ << "farhost: " << text << '\n';
}
