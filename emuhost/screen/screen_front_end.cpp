/*
 * Curses terminal front end for the host: it draws the two panels, the status line and the key
 * bar, and it turns curses and xterm key sequences into virtual-key codes with PKF_ modifier bits.
 * Run drives the main loop: DrawAll, ReadKey, HandleKey, then host.Settle. Menus, help, messages,
 * dialogs, the viewer and the editor each run their own modal loop on top of that, and most of
 * them redraw the panels beneath with DrawAll on each pass. host_ is set only while Run is active.
 * status_ is cleared on every key, keyBarLayer_ follows the modifiers of the last function key,
 * and top_ keeps each side's scroll position between frames.
 */
#include "emuhost/screen/screen_front_end.h"

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <optional>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <langinfo.h>

#include <ncursesw/curses.h>

#include "emuhost/core/keys.h"
#include "emuhost/core/text_codec.h"

namespace {

// Pair numbers start at 1 because curses reserves pair 0 for the terminal's defaults; the
// constructor sets each pair with init_pair.
enum Colour {
  kPanel = 1, kCursor, kSelected, kBarLabel, kBarNumber, kDialog, kWarning, kField,
  kFocus, kActiveTitle, kFolder, kHeader, kLink,
};

// Our own key codes for the xterm sequences of modified function keys and
// Ctrl+digit, which terminfo does not always name.
enum { kModifiedBase = KEY_MAX + 1, kCtrlDigitBase = kModifiedBase + 12 * 8 };

// Decodes through the current locale, which the constructor forces to UTF-8. Control characters
// below 32 become '?' so they are never sent to the terminal as codes, so "a\x01b" gives L"a?b".
std::wstring Wide(const std::string& utf8) {
  std::wstring out;
  std::mbstate_t state{};
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    wchar_t c;
    size_t n = std::mbrtowc(&c, p, end - p, &state);
    // -1 means an invalid sequence and -2 one cut off at the end. Either way one byte is replaced
    // by '?' and the conversion state is reset, because it is undefined after an error.
    if (n == (size_t)-1 || n == (size_t)-2) {
      out += L'?';
      ++p;
      state = std::mbstate_t{};
      continue;
    }
    // An embedded NUL makes mbrtowc return 0; the loop still has to advance one byte so that it
    // cannot stall.
    if (n == 0) n = 1;
    out += c < 32 ? L'?' : c;
    p += n;
  }
  return out;
}

// Re-encodes in the locale's multibyte form; a character the locale cannot encode becomes '?'.
std::string Narrow(const std::wstring& wide) {
  std::string out;
  std::mbstate_t state{};
  char buffer[MB_LEN_MAX];
  for (wchar_t c : wide) {
    size_t n = std::wcrtomb(buffer, c, &state);
    if (n == (size_t)-1) out += '?';
    else out.append(buffer, n);
  }
  return out;
}

// wcwidth gives -1 for non-printable characters; counting them as one column keeps every width sum
// in this file from going down.
int Width(wchar_t c) {
  int w = wcwidth(c);
  return w < 0 ? 1 : w;
}

// Fits `text` into `width` columns: cut (from the left when `tail`), then
// padded on the side given by `align` (-1 left, 0 centre, 1 right).
std::wstring Fit(const std::wstring& text, int width, int align = -1, bool tail = false) {
  // Examples: Fit(L"abc", 6, 0) pads 3 with 1 before, giving " abc  "; Fit(L"abcdef", 4) gives
  // "abc»"; with tail it gives "«def".
  if (width <= 0) return L"";
  int total = 0;
  for (wchar_t c : text) total += Width(c);
  std::wstring out;
  if (total <= width) {
    int pad = width - total;
    int before = align < 0 ? 0 : align > 0 ? pad : pad / 2;
    return std::wstring(before, L' ') + text + std::wstring(pad - before, L' ');
  }
  // One column is reserved for the « mark, and characters are taken from the end while they still
  // fit in the rest.
  if (tail) {
    int used = 0;
    size_t i = text.size();
    while (i > 0 && used + Width(text[i - 1]) <= width - 1) used += Width(text[--i]);
    return L"\u00ab" + text.substr(i) + std::wstring(width - 1 - used, L' ');
  }
  // Keeps whole characters from the front, so a double-width character that would cross the limit
  // is dropped and the gap is padded.
  int used = 0;
  for (wchar_t c : text) {
    if (used + Width(c) > width - 1) break;
    out += c;
    used += Width(c);
  }
  return out + L"\u00bb" + std::wstring(width - 1 - used, L' ');
}

// Skips rows off the screen and clips at the right edge by columns, not by characters, so a wide
// character that does not fit is left out whole.
void Put(int y, int x, const std::wstring& text, int colour, attr_t extra = 0) {
  if (y < 0 || y >= LINES || x >= COLS) return;
  attrset(COLOR_PAIR(colour) | extra);
  std::wstring shown = text;
  int room = COLS - x;
  int used = 0;
  size_t n = 0;
  while (n < shown.size() && used + Width(shown[n]) <= room) used += Width(shown[n++]);
  shown.resize(n);
  mvaddnwstr(y, x, shown.c_str(), (int)shown.size());
}

// Paints spaces in the colour; a negative width paints nothing.
void Fill(int y, int x, int width, int height, int colour) {
  for (int row = 0; row < height; ++row) Put(y + row, x, std::wstring(std::max(0, width), L' '), colour);
}

// A frame, double or single, with a title centred on its top line.
void Frame(int y, int x, int width, int height, int colour, bool dbl, const std::wstring& title = L"",
           int titleColour = 0) {
  // Boxes smaller than 2×2 are not drawn. The glyph string is ordered top-left, top-right,
  // bottom-left, bottom-right, horizontal, vertical.
  if (width < 2 || height < 2) return;
  const wchar_t* c = dbl ? L"\u2554\u2557\u255a\u255d\u2550\u2551" : L"\u250c\u2510\u2514\u2518\u2500\u2502";
  std::wstring line(width - 2, c[4]);
  Put(y, x, c[0] + line + c[1], colour);
  for (int row = 1; row < height - 1; ++row) {
    Put(y + row, x, std::wstring(1, c[5]), colour);
    Put(y + row, x + width - 1, std::wstring(1, c[5]), colour);
  }
  Put(y + height - 1, x, c[2] + line + c[3], colour);
  if (!title.empty()) {
    // The title keeps a space on each side and is limited to width-4 so that a corner and a line
    // character stay visible at each end. For width 20 and "Copy", it is " Copy " drawn at x+7.
    std::wstring shown = Fit(L" " + title + L" ", std::min<int>(width - 4, (int)title.size() + 2));
    int w = 0;
    for (wchar_t ch : shown) w += Width(ch);
    Put(y, x + (width - w) / 2, shown, titleColour ? titleColour : colour);
  }
}

// FILETIME counts 100-ns ticks since 1601; 11644473600 is the number of seconds from 1601 to 1970.
// A zero time shows as empty text. Times are shown in UTC as dd.mm.yy or hh:mm.
std::string FileTimeText(FILETIME time, bool date) {
  unsigned long long ticks = ((unsigned long long)time.dwHighDateTime << 32) | time.dwLowDateTime;
  if (ticks == 0) return "";
  long long seconds = (long long)(ticks / 10000000ULL) - 11644473600LL;
  std::time_t t = (std::time_t)seconds;
  std::tm parts{};
  if (!gmtime_r(&t, &parts)) return "";
  char text[48];
  if (date)
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year % 100);
  else
    std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
  return text;
}

// Always returns at least one part: "" gives {""} and "N,C0," gives {"N","C0",""}. With no comma
// left, substr runs to the end of the text.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Default labels for each modifier row, used wherever the plug-in's key bar gives no text.
const char* const kPlainLabels[12] = {"Help", "UserMn", "View", "Edit", "Copy", "RenMov",
                                      "MkFold", "Delete", "ConfMn", "Quit", "Plugin", "Screen"};
const char* const kShiftLabels[12] = {"", "", "", "Edit..", "Copy", "Rename", "", "Delete", "Save", "Last", "Group", "SelUp"};
const char* const kAltLabels[12] = {"Left", "Right", "View..", "Edit..", "Print", "MkLink", "Find", "Histry", "Video", "Tree", "ViewHs", "FoldHs"};
const char* const kCtrlLabels[12] = {"Left", "Right", "Name", "Extens", "Modifn", "Size", "Unsort", "Creatn", "Access", "Descr", "Owner", "Sort"};

// The row of the module's key bar for a modifier state.
int KeyBarRow(unsigned state) {
  // Only a single modifier picks a row; any combination falls back to the plain row. The row order
  // matches PluginView::keyBar: plain, Ctrl, Alt, Shift.
  if (state == PKF_CONTROL) return 1;
  if (state == PKF_ALT) return 2;
  if (state == PKF_SHIFT) return 3;
  return 0;
}

}  // namespace

// One decoded key press; code uses virtual-key numbers, so 0x70 to 0x7B are F1 to F12.
struct ScreenFrontEnd::Key {
  int code = 0;          // virtual-key code, 0 for a typed character
  unsigned state = 0;    // PKF_ bits
  wchar_t ch = 0;        // a typed character
  bool resize = false;
  bool end = false;      // input ended
};

// The locale is set before initscr so ncursesw reads and writes wide characters. When the codeset
// is not UTF-8, LC_CTYPE is forced to C.UTF-8 so Wide and Narrow always handle UTF-8. The 50 ms
// Esc delay must be set before initscr, and raw mode lets Ctrl+C and similar keys arrive as keys.
ScreenFrontEnd::ScreenFrontEnd() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  set_escdelay(50);
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  // Colour pairs are set up only when the terminal supports colour.
  if (has_colors()) {
    start_color();
    init_pair(kPanel, COLOR_CYAN, COLOR_BLUE);
    init_pair(kCursor, COLOR_BLACK, COLOR_CYAN);
    init_pair(kSelected, COLOR_YELLOW, COLOR_BLUE);
    init_pair(kBarLabel, COLOR_BLACK, COLOR_CYAN);
    init_pair(kBarNumber, COLOR_WHITE, COLOR_BLACK);
    init_pair(kDialog, COLOR_BLACK, COLOR_WHITE);
    init_pair(kWarning, COLOR_WHITE, COLOR_RED);
    init_pair(kField, COLOR_BLACK, COLOR_CYAN);
    init_pair(kFocus, COLOR_WHITE, COLOR_BLACK);
    init_pair(kActiveTitle, COLOR_BLACK, COLOR_CYAN);
    init_pair(kFolder, COLOR_WHITE, COLOR_BLUE);
    init_pair(kHeader, COLOR_YELLOW, COLOR_BLUE);
    init_pair(kLink, COLOR_YELLOW, COLOR_BLACK);
  }
  // xterm's modified function keys: CSI 1;m P..S for F1-F4, CSI n;m ~ for F5-F12.
  static const char* const kFinal[4] = {"P", "Q", "R", "S"};
  // xterm numbers F5 to F12 as 15, 17 to 21, 23 and 24. The modifier parameter m runs from 2 to 8
  // and maps to slot m-1 of each block of 8, so Ctrl+F5 (m=5) becomes kModifiedBase+4*8+4.
  static const int kNumber[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int f = 0; f < 12; ++f)
    for (int m = 2; m <= 8; ++m) {
      char seq[24];
      if (f < 4) std::snprintf(seq, sizeof seq, "\033[1;%d%s", m, kFinal[f]);
      else std::snprintf(seq, sizeof seq, "\033[%d;%d~", kNumber[f], m);
      define_key(seq, kModifiedBase + f * 8 + (m - 1));
    }
  // Ctrl+digit is registered in both the modifyOtherKeys form (CSI 27;5;c~) and the CSI u form;
  // both map to the same code.
  for (int d = 0; d < 10; ++d) {
    char seq[24];
    std::snprintf(seq, sizeof seq, "\033[27;5;%d~", '0' + d);
    define_key(seq, kCtrlDigitBase + d);
    std::snprintf(seq, sizeof seq, "\033[%d;5u", '0' + d);
    define_key(seq, kCtrlDigitBase + d);
  }
}

// endwin gives the terminal back its normal mode.
ScreenFrontEnd::~ScreenFrontEnd() { endwin(); }

// Blocks until input arrives. ERR from get_wch is taken as the end of input.
ScreenFrontEnd::Key ScreenFrontEnd::ReadKey() {
  Key key;
  wint_t c = 0;
  int kind = get_wch(&c);
  if (kind == ERR) {
    key.end = true;
    return key;
  }
  auto fromCode = [&](int code, Key& out) -> bool {
    // curses numbers shifted function keys from F13 upward, in blocks of 12 per modifier. For
    // example, KEY_F(15) gives n=14, so the code is 0x72 (F3) with Shift.
    if (code >= KEY_F(1) && code <= KEY_F(63)) {
      int n = code - KEY_F(1);
      static const unsigned kStates[6] = {0, PKF_SHIFT, PKF_CONTROL, PKF_CONTROL | PKF_SHIFT, PKF_ALT,
                                          PKF_ALT | PKF_SHIFT};
      out.code = 0x70 + n % 12;
      out.state = kStates[n / 12];
      return true;
    }
    // Example: Ctrl+F5 arrives as kModifiedBase+36, so n=36 and m=4, which gives code 0x74 with
    // PKF_CONTROL.
    if (code >= kModifiedBase && code < kCtrlDigitBase) {
      int n = code - kModifiedBase;
      int m = n % 8;  // xterm's modifier number minus one: 1 Shift, 2 Alt, 4 Ctrl
      out.code = 0x70 + n / 8;
      out.state = ((m & 1) ? PKF_SHIFT : 0) | ((m & 2) ? PKF_ALT : 0) | ((m & 4) ? PKF_CONTROL : 0);
      return true;
    }
    if (code >= kCtrlDigitBase && code < kCtrlDigitBase + 10) {
      out.code = '0' + (code - kCtrlDigitBase);
      out.state = PKF_CONTROL;
      return true;
    }
    switch (code) {
      case KEY_UP: out.code = kKeyUp; return true;
      case KEY_DOWN: out.code = kKeyDown; return true;
      case KEY_LEFT: out.code = kKeyLeft; return true;
      case KEY_RIGHT: out.code = kKeyRight; return true;
      case KEY_HOME: out.code = kKeyHome; return true;
      case KEY_END: out.code = kKeyEnd; return true;
      case KEY_PPAGE: out.code = kKeyPageUp; return true;
      case KEY_NPAGE: out.code = kKeyPageDown; return true;
      case KEY_IC: out.code = kKeyInsert; return true;
      case KEY_DC: out.code = kKeyDelete; return true;
      case KEY_BACKSPACE: out.code = kKeyBackspace; return true;
      case KEY_ENTER: out.code = kKeyEnter; return true;
      case KEY_BTAB: out.code = kKeyTab; out.state = PKF_SHIFT; return true;
      case KEY_RESIZE: out.resize = true; return true;
    }
    return false;
  };
  // An unrecognised curses code leaves code at 0, and HandleKey then ignores the key.
  if (kind == KEY_CODE_YES) {
    fromCode((int)c, key);
    return key;
  }
  switch (c) {
    case 27: {
      // Esc alone, or Esc and a key: the terminal's Alt. Esc and a digit
      // stands for Ctrl and the digit on terminals that cannot send it.
      timeout(50);
      wint_t next = 0;
      int nextKind = get_wch(&next);
      timeout(-1);
      if (nextKind == ERR) {
        key.code = kKeyEscape;
      } else if (nextKind == KEY_CODE_YES) {
        fromCode((int)next, key);
        key.state |= PKF_ALT;
      } else if (next >= '0' && next <= '9') {
        key.code = (int)next;
        key.state = PKF_CONTROL;
      } else if (next == 27) {
        key.code = kKeyEscape;
      } else {
        // The letter is uppercased so Alt+a and Alt+A give the same virtual-key code.
        key.code = (int)std::towupper(next);
        key.state = PKF_ALT;
      }
      return key;
    }
    case '\t': key.code = kKeyTab; return key;
    case '\r': case '\n': key.code = kKeyEnter; return key;
    case 127: case 8: key.code = kKeyBackspace; return key;
    // Space carries both a code and a character, so panels see the key and dialogs can type it.
    case ' ': key.code = kKeySpace; key.ch = L' '; return key;
  }
  // Tab, CR, LF, BS and Esc have already been handled. Ctrl+A arrives as 1 and maps to 'A'.
  if (c < 32) {  // Ctrl and a letter
    key.code = 'A' + (int)c - 1;
    key.state = PKF_CONTROL;
    return key;
  }
  key.ch = (wchar_t)c;
  // Only ASCII letters and digits get a code (uppercased as virtual keys); any other character
  // carries only ch, so HandleKey passes it over.
  if (c < 128 && std::isalnum((int)c)) key.code = std::toupper((int)c);
  return key;
}

// host_ is valid only during this loop. A resize just redraws. F10 makes HandleKey return false,
// which ends the loop. Settle runs after each handled key, and Exit is called if the host is still
// running. The result is always 0.
int ScreenFrontEnd::Run(Host& host) {
  host_ = &host;
  while (host.Running()) {
    DrawAll();
    Key key = ReadKey();
    if (key.end) break;
    if (key.resize) continue;
    if (!HandleKey(key)) break;
    host.Settle();
  }
  if (host.Running()) host.Exit();
  host_ = nullptr;
  return 0;
}

bool ScreenFrontEnd::HandleKey(const Key& key) {
  Host& host = *host_;
  // A modified function key switches the key bar to that modifier's row until the next key
  // arrives; any other key brings back the plain row.
  if (key.code >= 0x70 && key.code <= 0x7B && key.state != 0) keyBarLayer_ = key.state;
  else keyBarLayer_ = 0;
  status_.clear();
  // Function keys are matched here before the host sees them; only the remaining keys reach
  // PressKey.
  if (key.code == 0x79 && key.state == 0) return false;  // F10
  if (key.code == 0x70 && key.state == PKF_ALT) {
    DisksMenu(0);
    return true;
  }
  if (key.code == 0x71 && key.state == PKF_ALT) {
    DisksMenu(1);
    return true;
  }
  if (key.code == 0x7A && key.state == 0) {
    PluginsMenu();
    return true;
  }
  // Both F9 and Alt+Shift+F9 open the configuration menu.
  if (key.code == 0x78 && (key.state == 0 || key.state == (PKF_ALT | PKF_SHIFT))) {
    ConfigMenu();
    return true;
  }
  if (key.code == 0x70 && key.state == 0) {
    ShowHelp("Contents");
    return true;
  }
  // Code 0 means a character other than a letter or digit, or an unrecognised key.
  if (key.code == 0) return true;  // a character the panels do not take
  host.PressKey(KeyPress{key.code, key.state});
  return true;
}

// A full-screen layout gives the active panel the whole width. Otherwise the screen is split, and
// an odd width gives the extra column to the right panel: with COLS 81 the panels get 40 and 41.
void ScreenFrontEnd::DrawAll() {
  erase();
  const Host& host = *host_;
  int width = COLS, height = LINES;
  int half = width / 2;
  const Panel& active = host.PanelAt(host.ActiveSide());
  if (active.Layout().fullScreen) {
    DrawPanel(host.ActiveSide(), 0, width);
  } else {
    DrawPanel(0, 0, half);
    DrawPanel(1, half, width - half);
  }
  // The status line: the last problem, or the active folder.
  std::string line = status_.empty() ? OemToUtf8Text(active.Folder()) + ">" : status_;
  // The status text goes on the second-to-last row, and the key bar takes the last one.
  Put(height - 2, 0, Fit(Wide(line), width), kBarNumber);
  DrawKeyBar();
  refresh();
}

void ScreenFrontEnd::DrawPanel(int side, int x, int width) {
  Host& host = *host_;
  const Panel& panel = host.PanelAt(side);
  bool isActive = host.ActiveSide() == side;
  int height = LINES - 2;
  // A panel too small to hold its frame and rows is left undrawn.
  if (width < 8 || height < 6) return;
  Fill(0, x, width, height, kPanel);
  Frame(0, x, width, height, kPanel, true);

  ModeLayout layout = panel.Layout();
  std::vector<std::string> types = Split(layout.types), widths = Split(layout.widths);
  int columns = (int)types.size();
  int inner = width - 2;
  // Columns with a positive width keep it. The rest share what is left after the fixed widths and
  // one joint between each pair of columns.
  int fixed = 0, shared = 0;
  std::vector<int> w(columns, 0);
  for (int c = 0; c < columns; ++c) {
    int value = c < (int)widths.size() ? std::atoi(widths[c].c_str()) : 0;
    w[c] = value;
    if (value > 0) fixed += value;
    else ++shared;
  }
  int free = inner - (columns - 1) - fixed;
  for (int c = 0; c < columns; ++c)
    if (w[c] <= 0) {
      // Each shared column gets an equal share, and the last one takes the remainder. For example,
      // a free width of 19 split over two columns gives 9 and then 10. Every column gets at least
      // 1.
      w[c] = shared > 0 ? std::max(1, free / shared) : 1;
      free -= w[c];
      --shared;
    }
  // Column titles.
  int rows = height - 5;  // frame, titles, separator, the cursor line
  // The page step given to the host is one row less than the visible rows, and never less than 1.
  host.SetPageRows(std::max(1, rows - 1));
  int cx = x + 1;
  for (int c = 0; c < columns; ++c) {
    std::string type = types[c];
    std::string heading;
    // A title from the module wins. Otherwise N, S, D and T get default headings, and any other
    // type has a blank heading.
    if (c < (int)layout.titles.size() && layout.titles[c]) heading = OemToUtf8Text(*layout.titles[c]);
    else if (!type.empty() && type[0] == 'N') heading = "Name";
    else if (type == "S") heading = "Size";
    else if (type == "D") heading = "Date";
    else if (type == "T") heading = "Time";
    Put(1, cx, Fit(Wide(heading), w[c], 0), kHeader);
    if (c + 1 < columns) {
      // Each joint starts as a tee in the top frame, runs down through the titles and items, and
      // ends on the separator.
      Put(0, cx + w[c], L"\u2564", kPanel);
      for (int row = 1; row <= rows + 1; ++row) Put(row, cx + w[c], L"\u2502", kPanel);
      Put(rows + 2, cx + w[c], L"\u2567", kPanel);
    }
    cx += w[c] + 1;
  }
  // Rows, scrolled so that the cursor shows.
  int& top = top_[side];
  int count = panel.items.Count();
  if (panel.cursor < top) top = panel.cursor;
  if (panel.cursor >= top + rows) top = panel.cursor - rows + 1;
  if (top > std::max(0, count - rows)) top = std::max(0, count - rows);
  if (top < 0) top = 0;
  for (int row = 0; row < rows && top + row < count; ++row) {
    int i = top + row;
    const PluginPanelItem& item = panel.items.Record(i);
    bool folder = panel.items.IsFolder(i);
    bool selected = panel.items.Selected(i);
    // The cursor colour shows only in the active panel. It takes precedence over the selection,
    // which takes precedence over the folder colour.
    int colour = isActive && i == panel.cursor ? kCursor : selected ? kSelected : folder ? kFolder : kPanel;
    attr_t bold = folder && colour == kFolder ? A_BOLD : 0;
    cx = x + 1;
    for (int c = 0; c < columns; ++c) {
      const std::string& type = types[c];
      std::wstring text;
      int align = -1;
      bool tail = false;
      if (!type.empty() && type[0] == 'N') {
        std::string name = panel.items.IsDots(i) ? std::string("..")
                           : panel.ShowsNamesOnly() ? panel.items.ShownName(i) : panel.items.Name(i);
        text = Wide(OemToUtf8Text(name));
        // An 'R' in the N type makes Fit cut from the left, so long names show their end.
        tail = type.find('R') != std::string::npos;
      } else if (type == "S") {
        align = 1;
        if (panel.items.IsDots(i)) text = L"Up";
        else if (folder) text = L"Folder";
        else
          text = Wide(std::to_string(((unsigned long long)item.FindData.nFileSizeHigh << 32) |
                                     item.FindData.nFileSizeLow));
      } else if (type == "D" || type == "T") {
        // The record is packed: its time is copied out, never bound in place.
        FILETIME written;
        std::memcpy(&written, &item.FindData.ftLastWriteTime, sizeof written);
        // The ".." row gets no date or time.
        if (!panel.items.IsDots(i)) text = Wide(FileTimeText(written, type == "D"));
      } else if (type.size() > 1 && type[0] == 'C') {
        // C0 to C9 name a custom column by number. A number beyond the item's column count, or a
        // null column text, gives a blank cell.
        int n = std::atoi(type.c_str() + 1);
        if (n < panel.items.ColumnCount(i) && panel.items.Column(i, n))
          text = Wide(OemToUtf8Text(panel.items.Column(i, n)));
      }
      Put(2 + row, cx, Fit(text, w[c], align, tail), colour, bold);
      // In the cursor row the joints take the cursor colour, so the highlight bar is unbroken.
      if (c + 1 < columns) Put(2 + row, cx + w[c], L"\u2502", colour == kCursor ? kCursor : kPanel);
      cx += w[c] + 1;
    }
  }
  // The title over the column joints; a long one shows its end.
  std::wstring title = L" " + Wide(OemToUtf8Text(panel.Title())) + L" ";
  // Only a title longer than the space is fitted, with its start cut off; a shorter one is centred
  // as it is.
  if ((int)title.size() > width - 4) title = Fit(title, width - 4, -1, true);
  int titleWidth = 0;
  for (wchar_t c : title) titleWidth += Width(c);
  Put(0, x + (width - titleWidth) / 2, title, isActive ? kActiveTitle : kPanel);
  // Separator and the name under the cursor, with the selection's count.
  Put(rows + 2, x, L"\u255f" + std::wstring(width - 2, L'\u2500') + L"\u2562", kPanel);
  // Marks where each column joint meets the separator line.
  for (int c = 0, px = x + 1; c + 1 < columns; ++c) {
    px += w[c];
    Put(rows + 2, px, L"\u2534", kPanel);
    px += 1;
  }
  std::string info;
  // The info line shows the full name of the item under the cursor.
  if (panel.HasCurrent()) {
    info = panel.items.IsDots(panel.cursor) ? std::string("..") : OemToUtf8Text(panel.items.Name(panel.cursor));
  }
  Put(rows + 3, x + 1, Fit(Wide(info), inner), kPanel);
  // The selection count is drawn over the middle of the separator.
  if (panel.items.SelectedCount() > 0) {
    std::wstring selected = L" " + std::to_wstring(panel.items.SelectedCount()) + L" selected ";
    Put(rows + 2, x + (width - (int)selected.size()) / 2, selected, kSelected, A_BOLD);
  }
}

void ScreenFrontEnd::DrawKeyBar() {
  const Host& host = *host_;
  const Panel& panel = host.PanelAt(host.ActiveSide());
  // The bar row follows keyBarLayer_. For a plug-in panel, each key with a label from the module
  // replaces the default label.
  int row = KeyBarRow(keyBarLayer_);
  const char* const* defaults = row == 1 ? kCtrlLabels : row == 2 ? kAltLabels : row == 3 ? kShiftLabels : kPlainLabels;
  int y = LINES - 1;
  // Each cell is COLS/12 wide, at least 3, and the last cell takes whatever is left. With 80
  // columns, F12 starts at 66 and its label has 12 columns.
  int cell = std::max(3, COLS / 12);
  move(y, 0);
  attrset(COLOR_PAIR(kBarNumber));
  // Clears the bar row in the number colour before the cells are drawn.
  clrtoeol();
  for (int k = 0; k < 12; ++k) {
    std::string label = defaults[k];
    if (panel.IsPlugin() && panel.view.keyBar[row * 12 + k]) label = OemToUtf8Text(*panel.view.keyBar[row * 12 + k]);
    std::wstring number = std::to_wstring(k + 1);
    int x = k * cell;
    Put(y, x, number, kBarNumber);
    int room = (k < 11 ? cell : COLS - x) - (int)number.size();
    Put(y, x + (int)number.size(), Fit(Wide(label), room), kBarLabel);
  }
}

// Returns the chosen index, or -1 for an empty list, Esc, F10 or the end of input. The box is as
// wide as the longest text plus 6, clipped to the screen, and the list scrolls to keep the
// selection in view.
int ScreenFrontEnd::Menu(const std::string& title, const std::vector<std::string>& items, int selected) {
  if (items.empty()) return -1;
  int width = (int)Wide(title).size() + 6;
  for (const std::string& item : items) width = std::max(width, (int)Wide(item).size() + 6);
  width = std::min(width, COLS - 2);
  int height = std::min((int)items.size() + 2, LINES - 2);
  int rows = height - 2;
  int top = 0;
  while (true) {
    DrawAll();
    int y = (LINES - height) / 2, x = (COLS - width) / 2;
    Fill(y, x, width, height, kDialog);
    Frame(y, x, width, height, kDialog, true, Wide(title));
    if (selected < top) top = selected;
    if (selected >= top + rows) top = selected - rows + 1;
    for (int r = 0; r < rows && top + r < (int)items.size(); ++r)
      Put(y + 1 + r, x + 1, Fit(L" " + Wide(items[top + r]), width - 2), top + r == selected ? kFocus : kDialog);
    refresh();
    Key key = ReadKey();
    if (key.end || key.code == kKeyEscape || (key.code == 0x79 && key.state == 0)) return -1;
    if (key.code == kKeyEnter) return selected;
    // Up and Down wrap around: with 5 items, Up on item 0 selects item 4.
    if (key.code == kKeyUp) selected = (selected + (int)items.size() - 1) % (int)items.size();
    if (key.code == kKeyDown) selected = (selected + 1) % (int)items.size();
    if (key.code == kKeyHome) selected = 0;
    if (key.code == kKeyEnd) selected = (int)items.size() - 1;
    if (key.ch && key.state == 0) {
      // A hotkey: the first item whose first shown character matches.
      for (size_t i = 0; i < items.size(); ++i) {
        std::wstring text = Wide(items[i]);
        size_t first = text.find_first_not_of(L' ');
        // The hotkey match ignores case and returns at once, with no Enter needed.
        if (first != std::wstring::npos && std::towupper(text[first]) == std::towupper(key.ch)) return (int)i;
      }
    }
  }
}

// Drives are listed first, then the module's disk entries. An index past the drives picks module
// entry chosen minus drives.size(), and the side is activated first so the plug-in opens there.
void ScreenFrontEnd::DisksMenu(int side) {
  Host& host = *host_;
  auto drives = host.ReadDrives();
  auto entries = host.ReadMenu(MenuKind::Disks);
  std::vector<std::string> items;
  // Each drive line starts with the drive's first letter, which serves as its hotkey.
  for (const auto& [drive, kind] : drives) items.push_back(drive.substr(0, 1) + "  " + drive + "  " + kind);
  for (const MenuEntry& entry : entries)
    items.push_back((entry.digit ? std::to_string(*entry.digit) : std::string(" ")) + "  " + entry.text);
  int chosen = Menu(side == 0 ? "Change drive (left)" : "Change drive (right)", items);
  if (chosen < 0) return;
  if (chosen < (int)drives.size()) {
    host.ChooseDrive(side, drives[chosen].first);
  } else {
    host.Activate(side);
    host.Open(OPEN_DISKMENU, chosen - (int)drives.size());
  }
}

void ScreenFrontEnd::PluginsMenu() {
  Host& host = *host_;
  std::vector<std::string> items;
  for (const MenuEntry& entry : host.ReadMenu(MenuKind::Plugins)) items.push_back(entry.text);
  int chosen = Menu("Plugin commands", items);
  if (chosen >= 0) host.Open(OPEN_PLUGINSMENU, chosen);
}

void ScreenFrontEnd::ConfigMenu() {
  Host& host = *host_;
  std::vector<std::string> items;
  for (const MenuEntry& entry : host.ReadMenu(MenuKind::Config)) items.push_back(entry.text);
  int chosen = Menu("Plugins configuration", items);
  if (chosen >= 0) host.Configure(chosen);
}

// Topics visited through links are stacked for Backspace. A topic that cannot be read leaves page
// empty, which ends the loop, so a missing first topic returns at once.
void ScreenFrontEnd::ShowHelp(const std::string& first) {
  std::vector<std::string> history;
  std::optional<HelpPage> page = host_->ReadHelp(first);
  int top = 0, link = 0;
  while (page) {
    // The links in reading order.
    std::vector<std::pair<int, int>> links;  // line, piece
    for (int l = 0; l < (int)page->lines.size(); ++l)
      for (int p = 0; p < (int)page->lines[l].size(); ++p)
        if (!page->lines[l][p].topic.empty()) links.push_back({l, p});
    // The help box is at most 80 columns wide and runs from row 2 to two rows above the bottom.
    int width = std::min(COLS - 2, 80), height = LINES - 4;
    int y = 2, x = (COLS - width) / 2;
    int rows = height - 2;
    DrawAll();
    Fill(y, x, width, height, kPanel);
    Frame(y, x, width, height, kPanel, true, Wide(page->title));
    for (int r = 0; r < rows && top + r < (int)page->lines.size(); ++r) {
      int l = top + r, cx = x + 2;
      for (int p = 0; p < (int)page->lines[l].size(); ++p) {
        const HelpSegment& piece = page->lines[l][p];
        bool isLink = !piece.topic.empty();
        // The link index counts over every link on the page in reading order, and it goes back to
        // 0 whenever the page changes.
        bool current = isLink && !links.empty() && links[link].first == l && links[link].second == p;
        std::wstring text = Wide(piece.text);
        int room = x + width - 1 - cx;
        if (room <= 0) break;
        int used = 0;
        size_t n = 0;
        while (n < text.size() && used + Width(text[n]) <= room) used += Width(text[n++]);
        text.resize(n);
        Put(y + 1 + r, cx, text, current ? kCursor : isLink ? kSelected : kPanel);
        for (wchar_t c : text) cx += Width(c);
      }
    }
    refresh();
    Key key = ReadKey();
    if (key.end || key.code == kKeyEscape || (key.code == 0x79 && key.state == 0)) return;
    if (key.code == kKeyDown && top + rows < (int)page->lines.size()) ++top;
    if (key.code == kKeyUp && top > 0) --top;
    // Shift+Tab adds size-1, which steps back with wrap-around: with 3 links, it moves from link 0
    // to link 2.
    if (key.code == kKeyTab && !links.empty()) link = (link + (key.state ? (int)links.size() - 1 : 1)) % (int)links.size();
    if (key.code == kKeyEnter && !links.empty()) {
      std::string topic = page->lines[links[link].first][links[link].second].topic;
      // A link is followed only when its topic can be read; otherwise the current page stays.
      if (auto next = host_->ReadHelp(topic)) {
        history.push_back(page->topic);
        page = next;
        top = link = 0;
      }
    }
    if (key.code == kKeyBackspace && !history.empty()) {
      // The previous topic is read again. If it can no longer be read, page becomes empty and help
      // closes.
      page = host_->ReadHelp(history.back());
      history.pop_back();
      top = link = 0;
    }
  }
}

// With no buttons, the message is drawn once and 0 is returned without waiting for a key.
// Otherwise the result is the chosen button's index, or -1 for Esc or the end of input.
// FMSG_WARNING switches to the warning colours.
int ScreenFrontEnd::AskMessage(const MessageRequest& message) {
  std::vector<std::wstring> lines;
  for (const std::string& line : message.lines) lines.push_back(Wide(line));
  // The system error text is added as one more line of the message.
  if (message.showsError) lines.push_back(Wide(SystemErrorText(message.lastError)));
  std::vector<std::wstring> buttons;
  for (const std::string& button : message.buttons) buttons.push_back(L"[ " + Wide(button) + L" ]");
  int width = (int)Wide(message.title).size() + 8;
  for (const auto& line : lines) width = std::max(width, (int)line.size() + 10);
  int buttonsWidth = 0;
  for (const auto& button : buttons) buttonsWidth += (int)button.size() + 1;
  // The width is the largest of title+8, longest line+10 and buttons+9, clipped to the screen.
  width = std::min(std::max(width, buttonsWidth + 9), COLS);
  // Four rows go to the frame and its margins; buttons add a separator and a button row.
  int height = std::min((int)lines.size() + (buttons.empty() ? 0 : 2) + 4, LINES);
  int colour = (message.flags & FMSG_WARNING) ? kWarning : kDialog;
  int chosen = 0;
  while (true) {
    // host_ is null outside Run, and then only the message box is drawn.
    if (host_) DrawAll();
    int y = (LINES - height) / 2, x = (COLS - width) / 2;
    Fill(y, x, width, height, colour);
    Frame(y + 1, x + 3, width - 6, height - 2, colour, true, Wide(message.title));
    for (size_t i = 0; i < lines.size(); ++i) Put(y + 2 + (int)i, x + 5, Fit(lines[i], width - 10, 0), colour);
    if (!buttons.empty()) {
      int by = y + height - 3;
      Put(by - 1, x + 3, L"\u255f" + std::wstring(width - 8, L'\u2500') + L"\u2562", colour);
      // buttonsWidth includes a trailing space after the last button, and the +1 makes up for it
      // when centring.
      int bx = x + (width - buttonsWidth + 1) / 2;
      for (size_t i = 0; i < buttons.size(); ++i) {
        Put(by, bx, buttons[i], (int)i == chosen ? kFocus : colour);
        bx += (int)buttons[i].size() + 1;
      }
    }
    refresh();
    if (buttons.empty()) return 0;  // a notice: drawn, and the work goes on
    Key key = ReadKey();
    if (key.end || key.code == kKeyEscape) return -1;
    if (key.code == kKeyEnter || key.code == kKeySpace) return chosen;
    int n = (int)buttons.size();
    // Right or Tab moves to the next button and Left or Shift+Tab to the previous one, both with
    // wrap-around.
    if (key.code == kKeyRight || (key.code == kKeyTab && key.state == 0)) chosen = (chosen + 1) % n;
    if (key.code == kKeyLeft || (key.code == kKeyTab && key.state == PKF_SHIFT)) chosen = (chosen + n - 1) % n;
  }
}

// Returns the index of the item that closed the dialog, or -1. Focus goes to the first focusable
// item marked Focus, else to the first focusable item; with none, the result is -1 at once. Edits
// are made to wide copies in texts and pushed to the dialog with SetText.
int ScreenFrontEnd::AskDialog(DialogModel& dialog) {
  int count = dialog.Count();
  auto focusable = [&](int i) {
    int type = dialog.Item(i).Type;
    return DialogModel::IsEdit(type) || DialogModel::IsCheck(type) || type == DI_BUTTON;
  };
  int focus = -1, defaultButton = -1;
  for (int i = 0; i < count; ++i) {
    if (focus < 0 && dialog.Item(i).Focus && focusable(i)) focus = i;
    if (defaultButton < 0 && dialog.Item(i).DefaultButton) defaultButton = i;
  }
  for (int i = 0; focus < 0 && i < count; ++i)
    if (focusable(i)) focus = i;
  if (focus < 0) return -1;
  // Edit fields: the text being typed and the cursor in it.
  std::vector<std::wstring> texts(count);
  for (int i = 0; i < count; ++i) texts[i] = Wide(dialog.Text(i));
  auto caretAtEnd = [&](int i) {
    // A fixed edit field starts with its caret at 0, so typing goes over the existing text.
    return dialog.Item(i).Type == DI_FIXEDIT ? 0 : texts[i].size();  // a fixed field is typed over
  };
  size_t caret = caretAtEnd(focus);
  // A negative x1 or y1 means the dialog is centred, and x2 or y2 then holds the size; otherwise
  // the span is inclusive.
  int width = dialog.x1 < 0 ? dialog.x2 : dialog.x2 - dialog.x1 + 1;
  int height = dialog.y1 < 0 ? dialog.y2 : dialog.y2 - dialog.y1 + 1;
  // The loop always stops, because at worst it comes back to the current focus, which is
  // focusable.
  auto step = [&](int by) {
    int i = focus;
    do i = (i + by + count) % count;
    while (!focusable(i));
    focus = i;
    caret = caretAtEnd(focus);
  };
  while (true) {
    if (host_) DrawAll();
    int oy = dialog.y1 < 0 ? (LINES - height) / 2 : dialog.y1;
    int ox = dialog.x1 < 0 ? (COLS - width) / 2 : dialog.x1;
    Fill(oy, ox, width, height, kDialog);
    int boxLeft = 0, boxRight = width - 1;
    // Buttons centred in groups: the consecutive centred buttons of a row.
    std::vector<int> buttonX(count, 0);
    for (int i = 0; i < count; ++i) {
      const FarDialogItem& item = dialog.Item(i);
      if (item.Type != DI_BUTTON) continue;
      if (!(item.Flags & DIF_CENTERGROUP)) {
        buttonX[i] = item.X1;
        continue;
      }
      if (i > 0 && dialog.Item(i - 1).Type == DI_BUTTON && (dialog.Item(i - 1).Flags & DIF_CENTERGROUP) &&
          dialog.Item(i - 1).Y1 == item.Y1)
        continue;  // placed with the first of its group
      // Each button takes its text plus 4 bracket columns and 1 gap, and total starts at -1 to
      // drop the last gap. "OK" and "Cancel" give 17, so in a width of 40 they start at 11 and 18.
      int j = i, total = -1;
      while (j < count && dialog.Item(j).Type == DI_BUTTON && (dialog.Item(j).Flags & DIF_CENTERGROUP) &&
             dialog.Item(j).Y1 == item.Y1)
        total += (int)texts[j].size() + 4 + 1, ++j;
      int x = (width - total) / 2;
      for (int k = i; k < j; ++k) buttonX[k] = x, x += (int)texts[k].size() + 5;
    }
    for (int i = 0; i < count; ++i) {
      const FarDialogItem& item = dialog.Item(i);
      int y = oy + item.Y1, x = ox + item.X1;
      bool focused = i == focus;
      switch (item.Type) {
        case DI_DOUBLEBOX:
        case DI_SINGLEBOX:
          Frame(y, x, item.X2 - item.X1 + 1, item.Y2 - item.Y1 + 1, kDialog, item.Type == DI_DOUBLEBOX, texts[i]);
          // The span a separator crosses is taken from each double box, and from a single box only
          // while no box has been recorded yet.
          if (item.Type == DI_DOUBLEBOX || boxRight == width - 1) boxLeft = item.X1, boxRight = item.X2;
          break;
        case DI_TEXT:
          if (item.Flags & DIF_SEPARATOR) {
            Put(y, ox + boxLeft, L"\u255f" + std::wstring(boxRight - boxLeft - 1, L'\u2500') + L"\u2562", kDialog);
            if (!texts[i].empty()) Put(y, ox + (width - (int)texts[i].size() - 2) / 2, L" " + texts[i] + L" ", kDialog);
          } else {
            // A negative X1 centres the text in the dialog.
            Put(y, item.X1 < 0 ? ox + (width - (int)texts[i].size()) / 2 : x, texts[i], kDialog);
          }
          break;
        case DI_VTEXT:
          for (size_t k = 0; k < texts[i].size(); ++k) Put(y + (int)k, x, std::wstring(1, texts[i][k]), kDialog);
          break;
        case DI_EDIT:
        case DI_PSWEDIT:
        case DI_FIXEDIT: {
          // When X2 is below X1, the field runs to one column inside the box's right side.
          int fieldWidth = item.X2 >= item.X1 ? item.X2 - item.X1 + 1 : boxRight - item.X1 - 1;
          std::wstring shown = item.Type == DI_PSWEDIT ? std::wstring(texts[i].size(), L'*') : texts[i];
          size_t start = 0;
          // A long field scrolls so that the caret sits in its last column; fixed fields do not
          // scroll.
          if (focused && item.Type != DI_FIXEDIT && caret >= (size_t)fieldWidth) start = caret - fieldWidth + 1;
          Put(y, x, Fit(shown.substr(std::min(start, shown.size())), fieldWidth), kField);
          if (focused) {
            size_t at = std::min(caret, shown.size()) - std::min(start, std::min(caret, shown.size()));
            if ((int)at >= fieldWidth) at = fieldWidth - 1;
            // The terminal cursor is hidden, so the character under the caret is drawn in the
            // focus colour to act as the cursor.
            wchar_t under = caret < shown.size() ? shown[caret] : L' ';
            Put(y, x + (int)at, std::wstring(1, under), kFocus);
          }
          break;
        }
        case DI_CHECKBOX:
        case DI_RADIOBUTTON: {
          std::wstring mark = item.Type == DI_CHECKBOX ? (item.Selected ? L"[x] " : L"[ ] ")
                                                       : (item.Selected ? L"(\u2022) " : L"( ) ");
          Put(y, x, mark, focused ? kFocus : kDialog);
          Put(y, x + 4, texts[i], kDialog);
          break;
        }
        case DI_BUTTON: {
          bool isDefault = item.DefaultButton != 0;
          std::wstring text = (isDefault ? L"{ " : L"[ ") + texts[i] + (isDefault ? L" }" : L" ]");
          Put(y, ox + buttonX[i], text, focused ? kFocus : kDialog);
          break;
        }
      }
    }
    refresh();
    Key key = ReadKey();
    if (key.end || key.code == kKeyEscape) return -1;
    const FarDialogItem& item = dialog.Item(focus);
    bool edit = DialogModel::IsEdit(item.Type);
    // F1 opens the dialog's help topic, if it has one, and the dialog stays open.
    if (key.code == 0x70 && key.state == 0) {
      if (!dialog.help.empty()) ShowHelp(OemToUtf8Text(dialog.help));
      continue;
    }
    if (key.code == kKeyTab) {
      step(key.state == PKF_SHIFT ? -1 : 1);
      continue;
    }
    if (key.code == kKeyDown || key.code == kKeyUp) {
      step(key.code == kKeyDown ? 1 : -1);
      continue;
    }
    if (key.code == kKeyEnter) {
      if (item.Type == DI_BUTTON) return focus;
      // Enter on a button returns that button. Anywhere else it returns the default button or,
      // without one, the focused item.
      return defaultButton >= 0 ? defaultButton : focus;
    }
    if (item.Type == DI_BUTTON) {
      if (key.code == kKeySpace) return focus;
      if (key.code == kKeyRight) step(1);
      if (key.code == kKeyLeft) step(-1);
      continue;
    }
    if (DialogModel::IsCheck(item.Type)) {
      if (key.code == kKeySpace) {
        // Space on a radio button clears every radio button in the dialog, then checks the focused
        // one.
        if (item.Type == DI_RADIOBUTTON)
          for (int i = 0; i < count; ++i)
            if (dialog.Item(i).Type == DI_RADIOBUTTON) dialog.SetChecked(i, 0);
        // A check box toggles its state.
        dialog.SetChecked(focus, item.Type == DI_CHECKBOX ? !item.Selected : 1);
      }
      continue;
    }
    if (!edit) continue;
    // Caret moves take effect at once; a text change goes into a copy first and is kept only if
    // SetText accepts it.
    std::wstring text = texts[focus];
    size_t at = caret;
    if (key.code == kKeyLeft && caret > 0) --caret;
    else if (key.code == kKeyRight && caret < text.size()) ++caret;
    else if (key.code == kKeyHome) caret = 0;
    else if (key.code == kKeyEnd) caret = text.size();
    else if (key.code == kKeyBackspace && caret > 0) text.erase(--at, 1);
    else if (key.code == kKeyDelete && caret < text.size()) text.erase(at, 1);
    else if (key.ch && (key.state == 0 || key.state == PKF_SHIFT)) {
      // A fixed field types over existing characters and appends only up to its width, and the
      // caret never leaves the field.
      if (item.Type == DI_FIXEDIT) {
        int fieldWidth = item.X2 >= item.X1 ? item.X2 - item.X1 + 1 : 1;
        if (at < text.size()) text[at++] = key.ch;
        else if ((int)text.size() < fieldWidth) text.insert(at++, 1, key.ch);
        if ((int)at >= fieldWidth) at = fieldWidth - 1;
      } else {
        text.insert(at++, 1, key.ch);
      }
    }
    if (text != texts[focus]) {
      // When SetText reports anything but Done, the beep signals the refusal, and the stored text
      // and caret stay as they were.
      if (dialog.SetText(focus, Narrow(text)) == DialogModel::Change::Done) {
        texts[focus] = text;
        caret = std::min(at, text.size());
      } else {
        beep();  // it does not fit the field
      }
    }
  }
}

namespace {

// Reads the whole file, notes whether any CRLF is present, splits on LF, strips one CR per line
// and turns each tab into one space. Returns false only when the file cannot be opened.
bool ReadLines(const std::string& oemFile, std::vector<std::wstring>& lines, bool& crlf) {
  FILE* stream = OpenFileStream(oemFile.c_str(), "rb");
  if (!stream) return false;
  std::string content;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, stream)) > 0) content.append(buffer, n);
  fclose(stream);
  crlf = content.find("\r\n") != std::string::npos;
  lines.clear();
  size_t start = 0;
  // Looping while start <= size gives an empty file one empty line, and a trailing newline a final
  // empty line: "a\nb\n" gives {"a","b",""}.
  while (start <= content.size()) {
    size_t end = content.find('\n', start);
    std::string line = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line)
      if (c == '\t') c = ' ';
    lines.push_back(Wide(OemToUtf8Text(line)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

}  // namespace

// A file that is missing or cannot be read sets status_ and returns 0. Otherwise the viewer
// returns 1 when closed with Esc, F10 or F3, whatever the modifiers.
int ScreenFrontEnd::OpenViewer(const FileRequest& file) {
  std::vector<std::wstring> lines;
  bool crlf = false;
  if (!file.exists || !ReadLines(file.oemFile, lines, crlf)) {
    status_ = "cannot open " + file.file;
    return 0;
  }
  int top = 0;
  while (true) {
    erase();
    int rows = LINES - 2;
    Put(0, 0, Fit(Wide(file.title.empty() ? file.file : file.title), COLS), kBarLabel);
    for (int r = 0; r < rows && top + r < (int)lines.size(); ++r) Put(1 + r, 0, Fit(lines[top + r], COLS), kPanel);
    for (int r = (int)lines.size() - top; r < rows; ++r) Put(1 + std::max(r, 0), 0, Fit(L"", COLS), kPanel);
    Put(LINES - 1, 0, Fit(L"Viewer: Up Down PgUp PgDn Home End, Esc or F10 leaves", COLS), kBarNumber);
    refresh();
    Key key = ReadKey();
    // The last top position keeps the final page full when the file is longer than the screen.
    int last = std::max(0, (int)lines.size() - rows);
    if (key.end || key.code == kKeyEscape || key.code == 0x79 || key.code == 0x72) return 1;
    if (key.code == kKeyDown) top = std::min(top + 1, last);
    if (key.code == kKeyUp) top = std::max(top - 1, 0);
    if (key.code == kKeyPageDown) top = std::min(top + rows, last);
    if (key.code == kKeyPageUp) top = std::max(top - rows, 0);
    if (key.code == kKeyHome) top = 0;
    if (key.code == kKeyEnd) top = last;
  }
}

// Returns EEC_OPEN_ERROR when the file cannot be read. Otherwise it returns EEC_MODIFIED if any
// save succeeded, even if later changes were dropped, and EEC_NOT_MODIFIED if not. The start line
// and column are clamped into the file.
int ScreenFrontEnd::OpenEditor(const FileRequest& file) {
  std::vector<std::wstring> lines;
  bool crlf = false;
  if (!file.exists || !ReadLines(file.oemFile, lines, crlf)) {
    status_ = "cannot open " + file.file;
    return EEC_OPEN_ERROR;
  }
  int row = std::max(0, std::min(file.line, (int)lines.size() - 1)), col = std::max(0, file.column);
  int top = 0, left = 0;
  bool changed = false, saved = false;
  // Lines are re-encoded from UTF-8 to OEM and joined with the file's own line ending, with none
  // after the last line; since a trailing newline was read as a final empty line, it is written
  // back. A failed write or close shows a warning and returns false, leaving changed set.
  auto save = [&]() {
    std::string content;
    for (size_t i = 0; i < lines.size(); ++i) {
      content += Utf8ToOemText(Narrow(lines[i]));
      if (i + 1 < lines.size()) content += crlf ? "\r\n" : "\n";
    }
    FILE* stream = OpenFileStream(file.oemFile.c_str(), "wb");
    bool written = stream && fwrite(content.data(), 1, content.size(), stream) == content.size();
    if (stream && fclose(stream) != 0) written = false;
    if (!written) {
      MessageRequest failed;
      failed.flags = FMSG_WARNING;
      failed.title = "Editor";
      failed.lines = {"Cannot save " + file.file};
      failed.buttons = {"OK"};
      AskMessage(failed);
      return false;
    }
    changed = false;
    saved = true;
    return true;
  };
  // The terminal cursor is shown while editing and hidden again on leaving.
  curs_set(1);
  while (true) {
    erase();
    int rows = LINES - 2;
    if (row < top) top = row;
    if (row >= top + rows) top = row - rows + 1;
    // After a row move, the column is clamped to the new line's length, and the view scrolls
    // sideways to keep it visible.
    col = std::min(col, (int)lines[row].size());
    if (col < left) left = col;
    if (col >= left + COLS) left = col - COLS + 1;
    Put(0, 0, Fit(Wide((changed ? "* " : "  ") + (file.title.empty() ? file.file : file.title)), COLS), kBarLabel);
    for (int r = 0; r < rows; ++r) {
      std::wstring text = top + r < (int)lines.size() && left < (int)lines[top + r].size()
                              ? lines[top + r].substr(left) : L"";
      Put(1 + r, 0, Fit(text, COLS), kPanel);
    }
    Put(LINES - 1, 0, Fit(L"Editor: F2 saves, Esc or F10 leaves", COLS), kBarNumber);
    move(1 + row - top, col - left);
    refresh();
    Key key = ReadKey();
    std::wstring& line = lines[row];
    if (key.end) break;
    if (key.code == 0x71 && key.state == 0) {
      save();
      continue;
    }
    // Leaving with unsaved changes asks first. Save leaves only if the save succeeds; Continue
    // editing, or Esc on the question, stays in the editor.
    if (key.code == kKeyEscape || (key.code == 0x79 && key.state == 0)) {
      if (!changed) break;
      MessageRequest ask;
      ask.flags = FMSG_WARNING;
      ask.title = "Editor";
      ask.lines = {"The file has been changed. Save it?"};
      ask.buttons = {"Save", "Do not save", "Continue editing"};
      curs_set(0);
      int answer = AskMessage(ask);
      curs_set(1);
      if (answer == 0 && save()) break;
      if (answer == 1) break;
      continue;
    }
    if (key.code == kKeyUp && row > 0) --row;
    else if (key.code == kKeyDown && row + 1 < (int)lines.size()) ++row;
    else if (key.code == kKeyLeft && col > 0) --col;
    else if (key.code == kKeyRight && col < (int)line.size()) ++col;
    else if (key.code == kKeyHome) col = 0;
    else if (key.code == kKeyEnd) col = (int)line.size();
    else if (key.code == kKeyPageUp) row = std::max(0, row - rows);
    else if (key.code == kKeyPageDown) row = std::min((int)lines.size() - 1, row + rows);
    else if (key.code == kKeyEnter) {
      // Enter splits the line at the caret and moves the caret to the start of the new line.
      std::wstring rest = line.substr(col);
      line.erase(col);
      lines.insert(lines.begin() + row + 1, rest);
      ++row;
      col = 0;
      changed = true;
    } else if (key.code == kKeyBackspace) {
      if (col > 0) {
        line.erase(--col, 1);
        changed = true;
      } else if (row > 0) {
        // Backspace at column 0 joins this line onto the previous one, with the caret at the join.
        col = (int)lines[row - 1].size();
        lines[row - 1] += line;
        lines.erase(lines.begin() + row);
        --row;
        changed = true;
      }
    } else if (key.code == kKeyDelete) {
      if (col < (int)line.size()) {
        line.erase(col, 1);
        changed = true;
      } else if (row + 1 < (int)lines.size()) {
        // Delete at the end of a line pulls the next line up onto it.
        line += lines[row + 1];
        lines.erase(lines.begin() + row + 1);
        changed = true;
      }
    } else if (key.ch && (key.state == 0 || key.state == PKF_SHIFT)) {
      line.insert(line.begin() + col, key.ch);
      ++col;
      changed = true;
    }
  }
  curs_set(0);
  return saved ? EEC_MODIFIED : EEC_NOT_MODIFIED;
}

// Redraws the panels, but only while Run is active.
void ScreenFrontEnd::RestoreScreen(int) {
  if (host_) DrawAll();
}
