// The registry: HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and
// HKEY_USERS as trees of keys kept in stored order, loaded from the machine's
// registry.reg (REGEDIT4 text) when the machine is opened and written back
// whole after every change. Names and texts are ANSI; key and value names
// compare without regard to case.
//
// An open key handle remembers the path of its key, so a handle to a key that
// was deleted meanwhile fails with ERROR_KEY_DELETED instead of dangling.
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

struct Value {
  std::string name;
  std::string folded;
  DWORD type = REG_NONE;
  std::string data;
};

struct Key {
  std::string name;
  std::string folded;
  std::vector<std::unique_ptr<Key>> children;
  std::vector<Value> values;
};

struct OpenKey {
  int root;
  std::vector<std::string> path;
};

const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                  "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

Key roots[4];
std::unordered_set<OpenKey*> handles;

std::string Fold(const std::string& ansi) { return FoldUtf8(emu::AnsiToUtf8(ansi)); }

int RootIndex(HKEY key) {
  uintptr_t v = (uintptr_t)key;
  if (v >= 0x80000000u && v <= 0x80000003u) return (int)(v - 0x80000000u);
  return -1;
}

Key* Child(Key* parent, const std::string& name) {
  std::string folded = Fold(name);
  for (auto& c : parent->children)
    if (c->folded == folded) return c.get();
  return nullptr;
}

Value* FindValue(Key* key, const char* name) {
  std::string folded = Fold(name ? name : "");
  for (auto& v : key->values)
    if (v.folded == folded) return &v;
  return nullptr;
}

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
  auto* open = reinterpret_cast<OpenKey*>(handle);
  if (!handles.count(open)) {
    error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  root = open->root;
  path = open->path;
  Key* key = &roots[root];
  for (const auto& part : path)
    if (!(key = Child(key, part))) {
      error = ERROR_KEY_DELETED;
      return nullptr;
    }
  return key;
}

std::string PathText(int root, const std::vector<std::string>& path, const char* more = nullptr) {
  std::string text = kRootNames[root];
  for (const auto& p : path) (text += '\\') += p;
  if (more && *more) (text += '\\') += more;
  return text;
}

HKEY NewHandle(int root, std::vector<std::string> path) {
  auto* open = new OpenKey{root, std::move(path)};
  handles.insert(open);
  return reinterpret_cast<HKEY>(open);
}

// ---- registry.reg ----------------------------------------------------------

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Hex(const std::string& data) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s%02x", i ? "," : "", (unsigned char)data[i]);
    out += buf;
  }
  return out;
}

std::string ValueText(const Value& v) {
  if (v.type == REG_SZ && !v.data.empty() && v.data.back() == '\0' &&
      v.data.find_first_of(std::string("\0\r\n", 3)) == v.data.size() - 1)
    return Quote(v.data.substr(0, v.data.size() - 1));
  if (v.type == REG_DWORD && v.data.size() == 4) {
    uint32_t n;
    std::memcpy(&n, v.data.data(), 4);
    char buf[16];
    std::snprintf(buf, sizeof buf, "dword:%08x", n);
    return buf;
  }
  if (v.type == REG_BINARY) return "hex:" + Hex(v.data);
  return "hex(" + std::to_string(v.type) + "):" + Hex(v.data);
}

void WriteKey(std::ostream& out, const Key& key, const std::string& path) {
  out << "[" << path << "]\r\n";
  for (const auto& v : key.values)
    out << (v.name.empty() ? std::string("@") : Quote(v.name)) << "=" << ValueText(v) << "\r\n";
  out << "\r\n";
  for (const auto& c : key.children) WriteKey(out, *c, path + "\\" + c->name);
}

void Save() {
  const std::string& dir = emu::MachineDir();
  if (dir.empty()) return;
  std::ostringstream text;
  text << "REGEDIT4\r\n\r\n";
  for (int r = 0; r < 4; ++r)
    if (!roots[r].values.empty() || !roots[r].children.empty())
      WriteKey(text, roots[r], kRootNames[r]);
  std::string tmp = dir + "/registry.reg.tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text.str();
    if (!out) return;
  }
  std::rename(tmp.c_str(), (dir + "/registry.reg").c_str());
}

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

// Reads a quoted text at `pos` (just past the opening quote).
std::string Unquote(const std::string& line, size_t& pos) {
  std::string out;
  while (pos < line.size() && line[pos] != '"') {
    if (line[pos] == '\\' && pos + 1 < line.size()) ++pos;
    out += line[pos++];
  }
  ++pos;
  return out;
}

void ParseValue(Key* key, const std::string& line) {
  size_t pos = 0;
  std::string name;
  if (line[0] == '@') {
    pos = 1;
  } else {
    pos = 1;
    name = Unquote(line, pos);
  }
  if (pos >= line.size() || line[pos] != '=') return;
  std::string rest = line.substr(pos + 1);
  Value v;
  v.name = name;
  v.folded = Fold(name);
  if (!rest.empty() && rest[0] == '"') {
    size_t p = 1;
    v.type = REG_SZ;
    v.data = Unquote(rest, p);
    v.data.push_back('\0');
  } else if (rest.rfind("dword:", 0) == 0) {
    uint32_t n = (uint32_t)std::strtoul(rest.c_str() + 6, nullptr, 16);
    v.type = REG_DWORD;
    v.data.assign((const char*)&n, 4);
  } else if (rest.rfind("hex", 0) == 0) {
    size_t colon = rest.find(':');
    if (colon == std::string::npos) return;
    v.type = REG_BINARY;
    if (rest[3] == '(') v.type = (DWORD)std::strtoul(rest.c_str() + 4, nullptr, 16);
    const char* p = rest.c_str() + colon + 1;
    while (*p) {
      char* end;
      unsigned long b = std::strtoul(p, &end, 16);
      if (end == p) {
        ++p;
        continue;
      }
      v.data.push_back((char)b);
      p = end;
    }
  } else {
    return;  // "-" (deletion) and unknown forms
  }
  if (Value* old = FindValue(key, name.c_str()))
    *old = std::move(v);
  else
    key->values.push_back(std::move(v));
}

void Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  std::string line, logical;
  Key* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Continued lines (long hex values) end with a backslash.
    if (!logical.empty()) {
      size_t b = line.find_first_not_of(" \t");
      logical += b == std::string::npos ? "" : line.substr(b);
    } else {
      logical = line;
    }
    if (!logical.empty() && logical.back() == '\\' && logical.find("=hex") != std::string::npos) {
      logical.pop_back();
      continue;
    }
    std::string l;
    l.swap(logical);
    if (l.empty() || l[0] == ';' || l == "REGEDIT4") continue;
    if (l[0] == '[') {
      current = nullptr;
      size_t close = l.rfind(']');
      if (close == std::string::npos || l[1] == '-') continue;
      std::vector<std::string> parts = Split(l.substr(1, close - 1).c_str());
      if (parts.empty()) continue;
      std::string rootName = Fold(parts[0]);
      parts.erase(parts.begin());
      for (int r = 0; r < 4; ++r)
        if (rootName == Fold(kRootNames[r])) {
          current = CreatePath(&roots[r], parts, nullptr);
          break;
        }
      continue;
    }
    if (current && (l[0] == '"' || l[0] == '@')) ParseValue(current, l);
  }
}

}  // namespace

namespace emu::detail {

void LoadRegistry() {
  for (Key& r : roots) {
    r.children.clear();
    r.values.clear();
  }
  for (int r = 0; r < 4; ++r) roots[r].name = kRootNames[r];
  if (!MachineDir().empty()) Load(MachineDir() + "/registry.reg");
}

}  // namespace emu::detail

extern "C" {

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
    path.push_back(key->name);
  }
  *phkResult = NewHandle(root, std::move(path));
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                     DWORD dwOptions, REGSAM samDesired, LPVOID lpSecurityAttributes,
                     PHKEY phkResult, LPDWORD lpdwDisposition) {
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
  if (dwIndex >= key->children.size()) return ERROR_NO_MORE_ITEMS;
  // Windows NT keeps subkeys sorted by their upper-cased names and
  // enumerates them in that order, whatever order they were created in.
  std::vector<const std::string*> names;
  names.reserve(key->children.size());
  for (const auto& c : key->children) names.push_back(&c->name);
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
  if (!lpName || name.size() + 1 > cchName) return ERROR_MORE_DATA;
  std::memcpy(lpName, name.c_str(), name.size() + 1);
  return ERROR_SUCCESS;
}

}  // extern "C"
