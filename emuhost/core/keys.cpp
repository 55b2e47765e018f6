/*
 * Turns script key names into a virtual-key code plus PKF_ modifier bits, and back again. ParseKey
 * strips "Mod+" prefixes from the left, then ParseBaseKey tries the named-key table, F1 to F12, a
 * single letter or digit, and a 0x hex code, in that order. KeyName writes modifiers in the fixed
 * order Ctrl, Alt, Shift and uses the same table, so every accepted spelling prints one canonical
 * way.
 */
#include "emuhost/core/keys.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "farapi/far_plugin.h"

namespace {

struct NamedKey {
  const char* name;
  int code;
};

const NamedKey kNamedKeys[] = {
    {"BS", kKeyBackspace}, {"Tab", kKeyTab},       {"Enter", kKeyEnter},
    {"Esc", kKeyEscape},   {"Space", kKeySpace},   {"PgUp", kKeyPageUp},
    {"PgDn", kKeyPageDown}, {"End", kKeyEnd},      {"Home", kKeyHome},
    {"Left", kKeyLeft},    {"Up", kKeyUp},         {"Right", kKeyRight},
    {"Down", kKeyDown},    {"Ins", kKeyInsert},    {"Del", kKeyDelete},
};

// True only when both words match ignoring case and end together: "ins" matches "Ins", but
// "Insert" does not.
bool SameWord(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return i == a.size() && !b[i];
}

bool ParseBaseKey(const std::string& word, int& code) {
  for (const NamedKey& key : kNamedKeys) {
    if (SameWord(word, key.name)) {
      code = key.code;
      return true;
    }
  }
  // Only reached with a non-empty word, since ParseKey refuses an empty rest; "f10" gives atoi 10
  // and so VK_F1_KEY + 9, while "F0" and "F13" fail the range check.
  if ((word[0] == 'F' || word[0] == 'f') && word.size() >= 2 && word.size() <= 3 &&
      std::isdigit((unsigned char)word[1]) && (word.size() == 2 || std::isdigit((unsigned char)word[2]))) {
    int number = std::atoi(word.c_str() + 1);
    if (number < 1 || number > 12) return false;
    code = VK_F1_KEY + number - 1;
    return true;
  }
  if (word.size() == 1 && std::isalnum((unsigned char)word[0])) {
    code = std::toupper((unsigned char)word[0]);
    return true;
  }
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    char* end = nullptr;
    long value = std::strtol(word.c_str() + 2, &end, 16);
    // The whole rest must be hex and lie in 1 to 0xFF, so "0x100" and "0xZZ" are refused.
    if (*end || value <= 0 || value > 0xFF) return false;
    code = (int)value;
    return true;
  }
  return false;
}

}  // namespace

bool ParseKey(const std::string& text, KeyPress& out) {
  KeyPress key;
  std::string rest = text;
  for (;;) {
    size_t plus = rest.find('+');
    // A '+' at the very start ends the prefix scan, so "+F1" goes to ParseBaseKey whole and fails
    // there.
    if (plus == std::string::npos || plus == 0) break;
    std::string modifier = rest.substr(0, plus);
    if (SameWord(modifier, "Ctrl")) key.state |= PKF_CONTROL;
    else if (SameWord(modifier, "Alt")) key.state |= PKF_ALT;
    else if (SameWord(modifier, "Shift")) key.state |= PKF_SHIFT;
    else return false;
    rest = rest.substr(plus + 1);
  }
  // out is written only on success; for "Ctrl+" the rest is empty.
  if (rest.empty() || !ParseBaseKey(rest, key.code)) return false;
  out = key;
  return true;
}

std::string KeyName(const KeyPress& key) {
  std::string name;
  if (key.state & PKF_CONTROL) name += "Ctrl+";
  if (key.state & PKF_ALT) name += "Alt+";
  if (key.state & PKF_SHIFT) name += "Shift+";
  for (const NamedKey& named : kNamedKeys)
    if (named.code == key.code) return name + named.name;
  if (key.code >= VK_F1_KEY && key.code <= VK_F12_KEY)
    return name + "F" + std::to_string(key.code - VK_F1_KEY + 1);
  if (std::isdigit(key.code) || std::isupper(key.code)) return name + (char)key.code;
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", key.code);
  return name + hex;
}
