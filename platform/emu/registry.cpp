// The registry: HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and
// HKEY_USERS as trees of keys kept in stored order, loaded from the machine's
// registry.reg (REGEDIT4 text) when the machine is opened and written back
// whole after every change. Names and texts are ANSI; key and value names
// compare without regard to case.
//
// An open key handle remembers the path of its key, so a handle to a key that
// was deleted meanwhile fails with ERROR_KEY_DELETED instead of dangling.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "platform/emu/internal.h"

using namespace emu::detail;

namespace {

// A stored value. `folded` is the name passed through Fold, and every lookup compares on it.
// `name` keeps the spelling that is written back to the file. An empty name is the value written
// as @.
struct Value {
  std::string name;
  std::string folded;
  DWORD type = REG_NONE;
  std::string data;
};

// A key node. Children are held through unique_ptr, so a Key* returned by Child or CreatePath
// stays valid while siblings are appended, until that child itself is erased. Children and values
// keep insertion order, which is also the order Text writes them in.
struct Key {
  std::string name;
  std::string folded;
  std::vector<std::unique_ptr<Key>> children;
  std::vector<Value> values;
};

// What a handle from NewHandle points to: a root index and the stored names from that root down.
// KeyOf walks these names again on every call, so the handle never holds a Key pointer that a
// deletion could leave dangling.
struct OpenKey {
  int root;
  std::vector<std::string> path;
};

// Indexed by the same 0 to 3 that RootIndex returns and that `roots` uses.
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                  "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// The whole registry, shared by every call in the process. `handles` holds every live OpenKey, so
// KeyOf and RegCloseKey can tell a real handle from any other pointer value.
Key roots[4];
std::unordered_set<OpenKey*> handles;

// The key for every case-blind comparison: the ANSI text is converted to UTF-8 and then folded.
// Two names match exactly when their folded forms are equal.
std::string Fold(const std::string& ansi) { return FoldUtf8(emu::AnsiToUtf8(ansi)); }

// The predefined roots are the values 0x80000000 to 0x80000003, mapped to indexes in kRootNames
// order; for example, 0x80000002 gives 2, HKEY_LOCAL_MACHINE. Any other value gives -1, and
// callers then treat it as an OpenKey pointer.
int RootIndex(HKEY key) {
  uintptr_t v = (uintptr_t)key;
  if (v >= 0x80000000u && v <= 0x80000003u) return (int)(v - 0x80000000u);
  return -1;
}

// Linear search of the direct children only, by folded name; nullptr when none matches.
Key* Child(Key* parent, const std::string& name) {
  std::string folded = Fold(name);
  for (auto& c : parent->children)
    if (c->folded == folded) return c.get();
  return nullptr;
}

// A null name finds the same value as "", the one written as @.
Value* FindValue(Key* key, const char* name) {
  std::string folded = Fold(name ? name : "");
  for (auto& v : key->values)
    if (v.folded == folded) return &v;
  return nullptr;
}

// Splits on backslashes and drops empty parts, so "\a\\b\" gives {"a", "b"}. Both null and "" give
// no parts, which callers take to mean the key itself.
std::vector<std::string> Split(const char* subKey) {
  std::vector<std::string> parts;
  if (!subKey) return parts;
  std::string cur;
  for (const char* p = subKey;; ++p) {
    if (*p == '\\' || !*p) {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
      if (!*p) break;
    } else {
      cur += *p;
    }
  }
  return parts;
}

// The key behind a handle, its root and its path (stored names).
Key* KeyOf(HKEY handle, int& root, std::vector<std::string>& path, LONG& error) {
  emu::detail::Machine();
  int r = RootIndex(handle);
  if (r >= 0) {
    root = r;
    path.clear();
    return &roots[r];
  }
  // A non-root handle is followed only after it is found in `handles`; a closed or made-up handle
  // gives ERROR_INVALID_HANDLE. On success `error` is left untouched.
  auto* open = reinterpret_cast<OpenKey*>(handle);
  if (!handles.count(open)) {
    error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  root = open->root;
  path = open->path;
  Key* key = &roots[root];
  // Walking the stored names again is what turns a handle whose key, or any key above it, was
  // deleted into ERROR_KEY_DELETED.
  for (const auto& part : path)
    if (!(key = Child(key, part))) {
      error = ERROR_KEY_DELETED;
      return nullptr;
    }
  return key;
}

// Builds the subject text passed to FaultFires. For example, root 1 with path {"Software"} and
// more "App" gives HKEY_CURRENT_USER\Software\App; a null or empty `more` adds nothing.
std::string PathText(int root, const std::vector<std::string>& path, const char* more = nullptr) {
  std::string text = kRootNames[root];
  for (const auto& p : path) (text += '\\') += p;
  if (more && *more) (text += '\\') += more;
  return text;
}

// The handle value is the OpenKey's address. It lives in `handles` until RegCloseKey removes and
// deletes it.
HKEY NewHandle(int root, std::vector<std::string> path) {
  auto* open = new OpenKey{root, std::move(path)};
  handles.insert(open);
  return reinterpret_cast<HKEY>(open);
}

// ---- registry.reg ----------------------------------------------------------

std::string Quote(const std::string& s) {
  // Escapes only backslash and quote, so a"b\c becomes "a\"b\\c", and Unquote undoes exactly this.
  // CR, LF and zero bytes pass through unescaped, which is why ValueText quotes only texts without
  // them.
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Two lowercase digits per byte, separated by commas with no blanks; for example, bytes 0x01 0xAB
// give "01,ab". Empty data gives "". `buf` fits a comma, two digits and the terminator.
std::string Hex(const std::string& data) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s%02x", i ? "," : "", (unsigned char)data[i]);
    out += buf;
  }
  return out;
}

// A REG_SZ is written as quoted text only when its one zero byte is the last byte and it holds no
// CR or LF. The reader appends that terminator again and reads line by line. Any other REG_SZ
// falls through to "hex(1):".
std::string ValueText(const Value& v) {
  if (v.type == REG_SZ && !v.data.empty() && v.data.back() == '\0' &&
      v.data.find_first_of(std::string("\0\r\n", 3)) == v.data.size() - 1)
    return Quote(v.data.substr(0, v.data.size() - 1));
  // A REG_DWORD whose data is not exactly four bytes falls through to "hex(4):". The number is
  // read in host byte order, the same order ParseValue stores it in.
  if (v.type == REG_DWORD && v.data.size() == 4) {
    uint32_t n;
    std::memcpy(&n, v.data.data(), 4);
    char buf[16];
    std::snprintf(buf, sizeof buf, "dword:%08x", n);
    return buf;
  }
  if (v.type == REG_BINARY) return "hex:" + Hex(v.data);
  // The type is hexadecimal, as the reader takes it: "hex(b):" is type 11.
  char type[16];
  std::snprintf(type, sizeof type, "hex(%x):", (unsigned)v.type);
  return type + Hex(v.data);
}

// Writes the key line, its values, a blank line, then each child depth-first, with the path
// extended by the child's stored name. Keys with no values are still written, so empty keys
// survive a reload.
void WriteKey(std::ostream& out, const Key& key, const std::string& path) {
  out << "[" << path << "]\r\n";
  for (const auto& v : key.values)
    out << (v.name.empty() ? std::string("@") : Quote(v.name)) << "=" << ValueText(v) << "\r\n";
  out << "\r\n";
  for (const auto& c : key.children) WriteKey(out, *c, path + "\\" + c->name);
}

// Roots with neither values nor children are left out. An empty registry becomes just the header
// and a blank line.
std::string Text() {
  std::ostringstream text;
  text << "REGEDIT4\r\n\r\n";
  for (int r = 0; r < 4; ++r)
    if (!roots[r].values.empty() || !roots[r].children.empty())
      WriteKey(text, roots[r], kRootNames[r]);
  return text.str();
}

// Writes a temporary file and renames it over registry.reg, so a write whose stream has failed
// skips the rename and leaves the old file in place. Nothing is reported to the caller, and
// without a machine folder nothing is written.
void Save() {
  const std::string& dir = emu::MachineDir();
  if (dir.empty()) return;
  std::string tmp = dir + "/registry.reg.tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << Text();
    if (!out) return;
  }
  std::rename(tmp.c_str(), (dir + "/registry.reg").c_str());
}

// Walks `parts` from `key`, matching existing children case-blind and appending missing ones with
// the part's spelling. `created` is only ever set to true, so callers must start it false. With no
// parts, `key` itself is returned.
Key* CreatePath(Key* key, const std::vector<std::string>& parts, bool* created) {
  for (const auto& part : parts) {
    Key* next = Child(key, part);
    if (!next) {
      auto fresh = std::make_unique<Key>();
      fresh->name = part;
      fresh->folded = Fold(part);
      next = fresh.get();
      key->children.push_back(std::move(fresh));
      if (created) *created = true;
    }
    key = next;
  }
  return key;
}

// Reads a quoted text at `pos` (just past the opening quote), "\\" and "\""
// standing for themselves; `pos` ends past the closing quote. False when the
// text ends before its closing quote.
bool Unquote(const std::string& line, size_t& pos, std::string& out) {
  // A backslash takes the next character literally, whatever it is, so \n inside a quoted text
  // reads as the letter n.
  out.clear();
  while (pos < line.size() && line[pos] != '"') {
    if (line[pos] == '\\') {
      if (++pos >= line.size()) return false;
    }
    out += line[pos++];
  }
  if (pos >= line.size()) return false;
  ++pos;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One to `maxDigits` hexadecimal digits making the whole of `text`.
bool HexNumber(const std::string& text, size_t maxDigits, uint32_t& out) {
  // For example, "1f" gives 31. An empty text, or more than `maxDigits` digits, fails, so with a
  // limit of eight the value never overflows 32 bits. There is no sign and no 0x prefix.
  if (text.empty() || text.size() > maxDigits) return false;
  out = 0;
  for (char c : text) {
    int d = HexDigit(c);
    if (d < 0) return false;
    out = out << 4 | (uint32_t)d;
  }
  return true;
}

// Reads the line of a value into `key`; false with the reason otherwise.
bool ParseValue(Key* key, const std::string& line, std::string& reason) {
  // Parse passes only lines starting with a quote or @. For @, `name` stays empty and pos 1 is
  // just after the @. For a quoted name, pos ends just past the closing quote.
  size_t pos = 1;
  std::string name;
  if (line[0] == '"' && !Unquote(line, pos, name)) {
    reason = "the value name has no closing quote";
    return false;
  }
  // The = must follow the name directly; a blank before it fails here.
  if (pos >= line.size() || line[pos] != '=') {
    reason = "expected = after the value name";
    return false;
  }
  // Nothing after the = is skipped, so the data's prefix must come right after it.
  std::string rest = line.substr(pos + 1);
  Value v;
  v.name = name;
  v.folded = Fold(name);
  if (!rest.empty() && rest[0] == '"') {
    size_t p = 1;
    v.type = REG_SZ;
    if (!Unquote(rest, p, v.data)) {
      reason = "the text has no closing quote";
      return false;
    }
    if (p != rest.size()) {
      reason = "text after the closing quote";
      return false;
    }
    // The stored REG_SZ carries its terminator, so RegQueryValueExA reports "ab" as 3 bytes.
    // ValueText strips the terminator again when writing.
    v.data.push_back('\0');
  } else if (rest.rfind("dword:", 0) == 0) {
    uint32_t n = 0;
    if (!HexNumber(rest.substr(6), 8, n)) {
      reason = "dword: needs one to eight hexadecimal digits";
      return false;
    }
    v.type = REG_DWORD;
    // Stored in host byte order; dword:ff gives 255.
    v.data.assign((const char*)&n, 4);
  } else if (rest.rfind("hex:", 0) == 0 || rest.rfind("hex(", 0) == 0) {
    // For "hex:" the colon is at 3. For "hex(N):" it must come right after the closing
    // parenthesis, which is checked below.
    size_t colon = rest.find(':');
    v.type = REG_BINARY;
    // Both prefixes begin with "hex", so character 3 tells them apart.
    if (rest[3] == '(') {
      size_t close = rest.find(')');
      uint32_t type = 0;
      if (close == std::string::npos || colon != close + 1 ||
          !HexNumber(rest.substr(4, close - 4), 8, type)) {
        reason = "hex(N): needs a type of one to eight hexadecimal digits";
        return false;
      }
      v.type = type;
    }
    // Bytes of one or two hexadecimal digits, separated by commas; blanks
    // around them are allowed.
    std::string bytes = rest.substr(colon + 1);
    size_t p = 0;
    auto skipBlanks = [&] {
      while (p < bytes.size() && (bytes[p] == ' ' || bytes[p] == '\t')) ++p;
    };
    skipBlanks();
    while (p < bytes.size()) {
      int hi = HexDigit(bytes[p]);
      if (hi < 0) {
        reason = "hex data: a byte must be one or two hexadecimal digits";
        return false;
      }
      int value = hi;
      ++p;
      // A byte is one or two digits, and a third digit in a row is not a separator. So "123" reads
      // 0x12 and then fails with the comma message. Nothing after the colon gives empty data.
      if (p < bytes.size() && HexDigit(bytes[p]) >= 0) value = value * 16 + HexDigit(bytes[p++]);
      v.data.push_back((char)value);
      skipBlanks();
      if (p == bytes.size()) break;
      if (bytes[p] != ',' ) {
        reason = "hex data: bytes must be separated by commas";
        return false;
      }
      ++p;
      skipBlanks();
      if (p == bytes.size()) {
        reason = "hex data: a comma with no byte after it";
        return false;
      }
    }
  } else {
    reason = rest == "-" ? "value deletions (=-) do not belong in a stored registry"
                         : "the value is not \"text\", dword:, hex: or hex(N):";
    return false;
  }
  // A name repeated within one key replaces the earlier value in its old position, spelling
  // included, so the last line wins.
  if (Value* old = FindValue(key, name.c_str()))
    *old = std::move(v);
  else
    key->values.push_back(std::move(v));
  return true;
}

// Resets all four trees. Open handles stay in `handles`, and each reports ERROR_KEY_DELETED unless
// its path exists again; root handles have an empty path and keep working.
void Clear() {
  for (int r = 0; r < 4; ++r) {
    roots[r].children.clear();
    roots[r].values.clear();
    roots[r].name = kRootNames[r];
  }
}

// Takes REGEDIT4 text as the registry; false with "registry.reg line N:
// reason" (and an empty registry) at the first thing it cannot take.
bool Parse(const std::string& text, std::string& error) {
  Clear();
  std::istringstream in(text);
  std::string line, logical;
  Key* current = nullptr;
  int number = 0, first = 0;
  bool header = false;
  auto fail = [&](const std::string& reason) {
    error = "registry.reg line " + std::to_string(first) + ": " + reason;
    Clear();
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    // Both CRLF and LF line ends are accepted.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Continued lines (long hex values) end with a backslash.
    if (!logical.empty()) {
      size_t b = line.find_first_not_of(" \t");
      logical += b == std::string::npos ? "" : line.substr(b);
    } else {
      logical = line;
      first = number;
    }
    if ((logical[0] == '"' || logical[0] == '@') && logical.back() == '\\' &&
        logical.find("=hex") != std::string::npos && logical.find("=\"") == std::string::npos) {
      logical.pop_back();
      continue;
    }
    std::string l;
    l.swap(logical);
    if (l.find('\0') != std::string::npos) return fail("holds a zero byte");
    // Blank lines before the header are skipped, and the first nonblank line must be exactly
    // REGEDIT4.
    if (!header) {
      if (l.empty()) continue;
      if (l != "REGEDIT4") return fail("expected REGEDIT4 as the first line");
      header = true;
      continue;
    }
    if (l.empty() || l[0] == ';') continue;
    // A key line creates its whole path, so a key may appear before its parent, or twice. For
    // example, [HKEY_LOCAL_MACHINE\A\B] makes both A and B. The root part compares case-blind.
    if (l[0] == '[') {
      current = nullptr;
      if (l.back() != ']') return fail("a key line must end in ]");
      if (l.size() > 1 && l[1] == '-') return fail("key deletions ([-...]) do not belong in a stored registry");
      std::vector<std::string> parts = Split(l.substr(1, l.size() - 2).c_str());
      if (parts.empty()) return fail("a key line names no key");
      std::string rootName = Fold(parts[0]);
      parts.erase(parts.begin());
      for (int r = 0; r < 4; ++r)
        if (rootName == Fold(kRootNames[r])) {
          current = CreatePath(&roots[r], parts, nullptr);
          break;
        }
      if (!current)
        return fail("\"" + l.substr(1, l.size() - 2) +
                    "\" is not under HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or "
                    "HKEY_USERS");
      continue;
    }
    if (l[0] == '"' || l[0] == '@') {
      if (!current) return fail("a value before any key line");
      std::string reason;
      if (!ParseValue(current, l, reason)) return fail(reason);
      continue;
    }
    return fail("expected a [key], a \"value\"=, @= or a ; comment");
  }
  // A file ending inside a continued value fails, reported at the line where that value began.
  if (!logical.empty()) return fail("a value continues past the end of the file");
  // Text made only of blank lines has no header and fails, while empty text gives an empty
  // registry.
  if (!header && !text.empty()) {
    first = 1;
    return fail("expected REGEDIT4 as the first line");
  }
  return true;
}

}  // namespace

namespace emu::detail {

// The registry is cleared first, so no machine folder or no registry.reg yields an empty registry,
// and neither is an error.
bool LoadRegistry(std::string& error) {
  Clear();
  const std::string& dir = MachineDir();
  if (dir.empty()) return true;
  std::string path = dir + "/registry.reg";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;  // a machine without settings yet
    error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (!S_ISREG(st.st_mode) || !in || !(text << in.rdbuf()) || in.bad()) {
    // An empty file makes `text << in.rdbuf()` fail because nothing was inserted. A zero-sized
    // regular file is therefore sent to Parse("") here instead of being reported.
    if (S_ISREG(st.st_mode) && st.st_size == 0) return Parse("", error);
    error = path + ": cannot be read: " +
            (S_ISDIR(st.st_mode) ? std::string("is a folder, not a file") : std::strerror(errno));
    return false;
  }
  return Parse(text.str(), error);
}

}  // namespace emu::detail

namespace emu {

// Replaces the live registry without saving it; RegistryText gives the current trees in file form.
bool ParseRegistryText(const std::string& text, std::string& error) { return Parse(text, error); }
std::string RegistryText() { return Text(); }

}  // namespace emu

extern "C" {

// ulOptions and samDesired are not used. When FaultFires reports, the current last error is
// returned as the result. A null or empty subkey gives a new handle to the same key.
LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                   PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  int root;
  std::vector<std::string> path;
  LONG error = ERROR_SUCCESS;
  Key* key = KeyOf(hKey, root, path, error);
  if (!key) return error;
  std::string subject = PathText(root, path, lpSubKey);
  if (FaultFires(emu::Call::RegOpenKey, subject)) return (LONG)GetLastError();
  for (const auto& part : Split(lpSubKey)) {
    key = Child(key, part);
    if (!key) return ERROR_FILE_NOT_FOUND;
    // The handle records the stored spelling, so opening "software" under an existing "Software"
    // records "Software". A miss partway returns ERROR_FILE_NOT_FOUND and no handle.
    path.push_back(key->name);
  }
  *phkResult = NewHandle(root, std::move(path));
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                     DWORD dwOptions, REGSAM samDesired, LPVOID lpSecurityAttributes,
                     PHKEY phkResult, LPDWORD lpdwDisposition) {
  // A null subkey is refused, but "" opens the handle's own key. lpClass, dwOptions, samDesired
  // and lpSecurityAttributes are not used.
  if (!phkResult || !lpSubKey) return ERROR_INVALID_PARAMETER;
  int root;
  std::vector<std::string> path;
  LONG error = ERROR_SUCCESS;
  Key* key = KeyOf(hKey, root, path, error);
  if (!key) return error;
  if (FaultFires(emu::Call::RegCreateKey, PathText(root, path, lpSubKey)))
    return (LONG)GetLastError();
  bool created = false;
  std::vector<std::string> parts = Split(lpSubKey);
  key = CreatePath(key, parts, &created);
  // The handle's path uses the stored names.
  Key* walk = KeyOf(hKey, root, path, error);
  for (const auto& part : parts) {
    walk = Child(walk, part);
    path.push_back(walk->name);
  }
  // The file is rewritten only when a key was added.
  if (created) Save();
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *phkResult = NewHandle(root, std::move(path));
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  int root;
  std::vector<std::string> path;
  LONG error = ERROR_SUCCESS;
  Key* key = KeyOf(hKey, root, path, error);
  if (!key) return error;
  if (FaultFires(emu::Call::RegQueryValue, PathText(root, path, lpValueName)))
    return (LONG)GetLastError();
  Value* v = FindValue(key, lpValueName);
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (lpType) *lpType = v->type;
  DWORD size = (DWORD)v->data.size();
  // With no buffer, only the size is reported. A buffer that is too small gets ERROR_MORE_DATA and
  // the needed size, with nothing copied.
  if (!lpData) {
    if (lpcbData) *lpcbData = size;
    return ERROR_SUCCESS;
  }
  if (*lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  std::memcpy(lpData, v->data.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                    const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  int root;
  std::vector<std::string> path;
  LONG error = ERROR_SUCCESS;
  Key* key = KeyOf(hKey, root, path, error);
  if (!key) return error;
  if (FaultFires(emu::Call::RegSetValue, PathText(root, path, lpValueName)))
    return (LONG)GetLastError();
  // A new value is appended at the end of the key. An existing one keeps its position and its
  // stored spelling, and only its type and data change. The data is stored as given, so a REG_SZ
  // ends in a zero byte only if the caller included one.
  std::string name = lpValueName ? lpValueName : "";
  Value* v = FindValue(key, name.c_str());
  if (!v) {
    key->values.push_back({name, Fold(name), REG_NONE, {}});
    v = &key->values.back();
  }
  v->type = dwType;
  v->data.assign((const char*)lpData, lpData ? cbData : 0);
  Save();
  return ERROR_SUCCESS;
}

// Closing a root handle does nothing. A second close of the same handle gives
// ERROR_INVALID_HANDLE.
LONG RegCloseKey(HKEY hKey) {
  if (RootIndex(hKey) >= 0) return ERROR_SUCCESS;
  auto* open = reinterpret_cast<OpenKey*>(hKey);
  if (!handles.erase(open)) return ERROR_INVALID_HANDLE;
  delete open;
  return ERROR_SUCCESS;
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  int root;
  std::vector<std::string> path;
  LONG error = ERROR_SUCCESS;
  Key* parent = KeyOf(hKey, root, path, error);
  if (!parent) return error;
  if (FaultFires(emu::Call::RegDeleteKey, PathText(root, path, lpSubKey)))
    return (LONG)GetLastError();
  std::vector<std::string> parts = Split(lpSubKey);
  // An empty subkey deletes the handle's own key from its parent; a root itself is refused. KeyOf
  // has already walked `path`, so each Child below finds its key.
  if (parts.empty()) {
    // The key of the handle itself.
    if (path.empty()) return ERROR_ACCESS_DENIED;
    parts.push_back(path.back());
    path.pop_back();
    parent = &roots[root];
    for (const auto& p : path) parent = Child(parent, p);
  }
  for (size_t i = 0; i + 1 < parts.size(); ++i)
    if (!(parent = Child(parent, parts[i]))) return ERROR_FILE_NOT_FOUND;
  std::string folded = Fold(parts.back());
  for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
    if ((*it)->folded != folded) continue;
    // Only a key with no subkeys is deleted, whatever values it holds. Handles still open on it
    // then fail with ERROR_KEY_DELETED.
    if (!(*it)->children.empty()) return ERROR_ACCESS_DENIED;
    parent->children.erase(it);
    Save();
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  int root;
  std::vector<std::string> path;
  LONG error = ERROR_SUCCESS;
  Key* key = KeyOf(hKey, root, path, error);
  if (!key) return error;
  if (FaultFires(emu::Call::RegDeleteValue, PathText(root, path, lpValueName)))
    return (LONG)GetLastError();
  Value* v = FindValue(key, lpValueName);
  if (!v) return ERROR_FILE_NOT_FOUND;
  // The index comes from the pointer's distance into `values`.
  key->values.erase(key->values.begin() + (v - key->values.data()));
  Save();
  return ERROR_SUCCESS;
}

LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  int root;
  std::vector<std::string> path;
  LONG error = ERROR_SUCCESS;
  Key* key = KeyOf(hKey, root, path, error);
  if (!key) return error;
  if (FaultFires(emu::Call::RegEnumKey, PathText(root, path))) return (LONG)GetLastError();
  // The index is checked before sorting. The sort is redone on every call, and the stored order is
  // left unchanged.
  if (dwIndex >= key->children.size()) return ERROR_NO_MORE_ITEMS;
  // Windows NT keeps subkeys sorted by their upper-cased names and
  // enumerates them in that order, whatever order they were created in.
  std::vector<const std::string*> names;
  names.reserve(key->children.size());
  for (const auto& c : key->children) names.push_back(&c->name);
  // Compares byte by byte after toupper, with a shorter prefix sorting first. Because the sort is
  // stable, children created as "b", "A", "a" enumerate as "A", "a", "b".
  std::stable_sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) {
    size_t n = std::min(a->size(), b->size());
    for (size_t i = 0; i < n; ++i) {
      int x = std::toupper(static_cast<unsigned char>((*a)[i]));
      int y = std::toupper(static_cast<unsigned char>((*b)[i]));
      if (x != y) return x < y;
    }
    return a->size() < b->size();
  });
  const std::string& name = *names[dwIndex];
  // cchName counts the terminator, so "Abc" needs 4. A null lpName also gives ERROR_MORE_DATA.
  if (!lpName || name.size() + 1 > cchName) return ERROR_MORE_DATA;
  std::memcpy(lpName, name.c_str(), name.size() + 1);
  return ERROR_SUCCESS;
}

}  // extern "C"
