/*
 * Builds TAB-separated records in a memory buffer, escaping control bytes. The buffer is written
 * out on Flush, on End once it holds a mebibyte, on Error and on destruction.
 */
#include "emuhost/script/output.h"

#include <cstdio>

namespace {

// Bytes 0x80 and above pass unchanged, so UTF-8 text survives; a byte 0x01 becomes \x01.
bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    unsigned char byte = (unsigned char)c;
    if (!NeedsEscape(byte)) out += c;
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      out += code;
    }
  }
}

// Buffered output goes out once it grows past this.
const size_t kFlushSize = 1 << 20;

}  // namespace

std::string EscapedField(const std::string& text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

Output& Output::Field(std::string_view text) {
  // Every field but the first in a record is preceded by a TAB.
  if (lineStarted_) buffer_ += '\t';
  lineStarted_ = true;
  AppendEscaped(buffer_, text);
  return *this;
}

void Output::End() {
  buffer_ += '\n';
  lineStarted_ = false;
  if (buffer_.size() >= kFlushSize) Flush();
}

void Output::Line(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) Field(field);
  End();
}

void Output::Error(const std::string& text) {
  ++problems_;
  // The text is escaped in this record, while the diagnostics line below gets it unescaped.
  Line({"error", text});
  Flush();
  diagnostics_ << "farhost: " << text << '\n';
  diagnostics_.flush();
}

void Output::Flush() {
  if (buffer_.empty()) return;
  out_.write(buffer_.data(), (std::streamsize)buffer_.size());
  out_.flush();
  buffer_.clear();
}
