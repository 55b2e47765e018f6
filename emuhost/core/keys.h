// Key presses as the script names them: "F7", "Shift+F8", "Ctrl+6",
// "Alt+Shift+F3", "Enter", "0x4B". Codes are Windows virtual-key codes and
// modifiers the plug-in interface's PKF_ bits.
#pragma once

#include <string>

struct KeyPress {
  int code = 0;
  unsigned state = 0;  // PKF_CONTROL | PKF_ALT | PKF_SHIFT
};

bool ParseKey(const std::string& text, KeyPress& out);
// The canonical name: modifiers in the order Ctrl, Alt, Shift.
std::string KeyName(const KeyPress& key);

enum {
  kKeyBackspace = 0x08, kKeyTab = 0x09, kKeyEnter = 0x0D, kKeyEscape = 0x1B,
  kKeySpace = 0x20, kKeyPageUp = 0x21, kKeyPageDown = 0x22, kKeyEnd = 0x23,
  kKeyHome = 0x24, kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27,
  kKeyDown = 0x28, kKeyInsert = 0x2D, kKeyDelete = 0x2E,
  kKeyF3 = 0x72, kKeyF4 = 0x73, kKeyF5 = 0x74, kKeyF6 = 0x75,
};
