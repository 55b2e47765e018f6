// FindFirstFileA / FindNextFileA / FindClose.
//
// A search with '*' or '?' in its last component reads the folder once,
// keeps the matching names (sorted by their upper-case forms, "." and ".."
// first, as NTFS lists them: "[" to "`" thus come after "Z") and stats each
// entry when FindNextFileA reaches it. A search without wildcards names
// exactly one entry, file or folder. A path ending in a separator names no
// entry at all, not even the folder it ends in: it finds nothing.
//
// Names are returned in the file-API code page; characters the code page
// cannot hold come out as '?', as the ANSI calls of Windows give them (such a
// name cannot be opened by the text returned). The short name is a
// deterministic 8.3 form: empty when the long name already is a valid
// upper-case 8.3 name, the upper-cased name when only the case differs, else
// the first six usable ASCII characters, "~1" and up to three extension
// characters.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/emu/internal.h"

using namespace emu::detail;

namespace {

struct FindState {
  std::string folder;              // POSIX folder of the entries
  std::vector<std::string> names;  // UTF-8 names on disk
  size_t next = 0;
  bool single = false;
  bool singleLink = false;  // the single entry is a symbolic link
  struct stat singleStat {};
};

// The open searches. Few are open at a time, so a list is quickest.
std::vector<FindState*>& Handles() {
  static std::vector<FindState*> handles;
  return handles;
}

bool IsOpen(FindState* s) {
  const auto& handles = Handles();
  return std::find(handles.begin(), handles.end(), s) != handles.end();
}

// A closed search's state, kept with its storage for the next search.
FindState* spare = nullptr;

std::unique_ptr<FindState> NewState() {
  if (!spare) return std::make_unique<FindState>();
  std::unique_ptr<FindState> s(spare);
  spare = nullptr;
  s->folder.clear();
  s->names.clear();
  s->next = 0;
  s->single = false;
  return s;
}

bool Glob(std::u32string_view p, std::u32string_view n) {
  size_t pi = 0, ni = 0, starP = std::u32string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == U'*') {
      starP = pi++;
      starN = ni;
    } else if (starP != std::u32string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

// The upper-case form of a case-folded character: the first character
// that folds to it (the capital of a letter), or the character itself.
char32_t UpperOfFolded(char32_t folded) {
  static const std::vector<char32_t> upper = [] {
    std::vector<char32_t> table(0x10000, 0);
    for (char32_t c = 0; c < table.size(); ++c) {
      const char32_t f = FoldChar(c);
      if (f != c && f < table.size() && table[f] == 0) table[f] = c;
    }
    return table;
  }();
  return folded < upper.size() && upper[folded] ? upper[folded] : folded;
}

// True when the path's last character is "\" or "/". In a double-byte code
// page such a byte may be the second of a character, so text outside ASCII
// is judged by its characters.
bool EndsInSeparator(const char* path) {
  const size_t n = std::strlen(path);
  if (n == 0 || (path[n - 1] != '\\' && path[n - 1] != '/')) return false;
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(path[i]) >= 0x80) {
      std::string utf8;
      if (!CodePageToUtf8(FileApiCodePage(), std::string_view(path, n), utf8)) return false;
      return !utf8.empty() && (utf8.back() == '\\' || utf8.back() == '/');
    }
  return true;
}

std::u32string FoldedWide(const std::string& utf8) {
  std::u32string w;
  if (!FromUtf8(utf8, w)) w.assign(utf8.begin(), utf8.end());
  for (char32_t& c : w) c = FoldChar(c);
  return w;
}

// Windows matching: a trailing ".*" may also match nothing (so "*.*" and
// "d*.*" take names without a dot), and a trailing "." matches names that
// have no dot.
bool WildcardMatch(const std::u32string& pattern, const std::u32string& name) {
  if (pattern == U"*" || pattern == U"*.*") return true;
  if (Glob(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.ends_with(U".*") &&
      Glob(std::u32string_view(pattern).substr(0, pattern.size() - 2), name))
    return true;
  if (pattern.size() >= 2 && pattern.back() == U'.' &&
      name.find(U'.') == std::u32string::npos &&
      Glob(std::u32string_view(pattern).substr(0, pattern.size() - 1), name))
    return true;
  return false;
}

// Characters a short name may hold, by ASCII code.
constexpr std::array<bool, 128> kShortChars = [] {
  std::array<bool, 128> table{};
  for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c : std::string_view("!#$%&'()-@^_`{}~")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool ShortChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 128 && kShortChars[u];
}

char AsciiUpper(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c); }

bool IsUpper83(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (char c : base)
    if (!ShortChar(c)) return false;
  for (char c : ext)
    if (!ShortChar(c)) return false;
  return true;
}

// Up to `keep` usable characters of `s`, upper case, into `out`; their count.
size_t ShortPart(std::string_view s, size_t keep, char* out) {
  size_t n = 0;
  for (unsigned char c : s) {
    if (n == keep) break;
    if (c >= 0x80 || c == ' ' || c == '.') continue;
    char u = AsciiUpper(c);
    out[n++] = ShortChar(u) ? u : '_';
  }
  return n;
}

// The short name of `name` into `out` (14 bytes, NUL-terminated).
void ShortName(std::string_view name, char* out) {
  out[0] = '\0';
  if (name == "." || name == ".." || IsUpper83(name)) return;
  if (name.size() <= 12) {  // longer names are never 8.3, whatever their case
    char upper[13];
    for (size_t i = 0; i < name.size(); ++i) upper[i] = AsciiUpper((unsigned char)name[i]);
    if (IsUpper83(std::string_view(upper, name.size()))) {
      std::memcpy(out, upper, name.size());
      out[name.size()] = '\0';
      return;
    }
  }
  size_t dot = name.rfind('.');
  bool split = dot != std::string_view::npos && dot != 0;
  size_t n = ShortPart(split ? name.substr(0, dot) : name, 6, out);
  if (n == 0) {
    unsigned hash = 0;
    for (unsigned char c : name) hash = hash * 31 + c;
    std::snprintf(out, 8, "%04X", hash & 0xFFFF);
    n = 4;
  }
  out[n++] = '~';
  out[n++] = '1';
  if (split) {
    char ext[3];
    size_t e = ShortPart(name.substr(dot + 1), 3, ext);
    if (e) {
      out[n++] = '.';
      std::memcpy(out + n, ext, e);
      n += e;
    }
  }
  out[n] = '\0';
}

// Fills the entry; false when its name does not fit the record.
bool Fill(const std::string& name, const struct stat& st, bool link, WIN32_FIND_DATAA& data) {
  bool ascii = true;
  for (unsigned char c : name)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  std::string converted;
  std::string_view text = name;  // ASCII is the same in every code page
  if (!ascii) text = converted = Utf8ToCodePage(FileApiCodePage(), name);
  if (text.size() >= sizeof data.cFileName) return false;
  std::memset(&data, 0, sizeof data);
  data.dwFileAttributes = AttributesFromStat(st);
  // A symbolic link shows as what it points at, marked as a reparse point,
  // as Windows shows a junction or a symbolic link.
  if (link) data.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  data.ftCreationTime = FileTimeFromTimespec(st.st_mtim);
  data.ftLastAccessTime = FileTimeFromTimespec(st.st_atim);
  data.ftLastWriteTime = FileTimeFromTimespec(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    data.nFileSizeHigh = (DWORD)((uint64_t)st.st_size >> 32);
    data.nFileSizeLow = (DWORD)st.st_size;
  }
  std::memcpy(data.cFileName, text.data(), text.size());
  data.cFileName[text.size()] = '\0';
  static_assert(sizeof data.cAlternateFileName >= 14);
  ShortName(name, data.cAlternateFileName);
  return true;
}

// Reports the next entry that still exists; false at the end.
bool Advance(FindState* s, WIN32_FIND_DATAA* data) {
  while (s->next < s->names.size()) {
    const std::string& name = s->names[s->next++];
    struct stat st;
    bool link = false;
    if (s->single) {
      st = s->singleStat;
      link = s->singleLink;
    } else {
      const std::string path = s->folder + "/" + name;
      if (lstat(path.c_str(), &st) != 0) continue;
      if (S_ISLNK(st.st_mode)) {
        link = true;
        struct stat target;
        // A link to nothing shows as a file.
        if (stat(path.c_str(), &target) == 0) st = target;
        else st.st_mode = S_IFREG | (st.st_mode & 07777);
      }
    }
    if (Fill(name, st, link, *data)) return true;
  }
  return false;
}

}  // namespace

extern "C" {

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  if (!lpFindFileData) {
    SetError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (FaultFires(emu::Call::FindFirstFile, lpFileName ? lpFileName : ""))
    return INVALID_HANDLE_VALUE;
  if (lpFileName && EndsInSeparator(lpFileName)) {
    SetError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  static ResolvedPath r;  // reused: its storage outlives the call
  Resolve(lpFileName, true, r);
  if (r.error) {
    SetError(r.error);
    return INVALID_HANDLE_VALUE;
  }
  std::unique_ptr<FindState> state = NewState();
  if (r.pattern.empty()) {
    if (r.components.empty() || !r.exists) {
      SetError(r.components.empty() || r.parentExists ? ERROR_FILE_NOT_FOUND
                                                      : ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    state->single = true;
    state->singleStat = r.st;
    struct stat own;
    state->singleLink = lstat(r.host.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    state->names.push_back(r.components.back());
  } else {
    if (!r.exists || !S_ISDIR(r.st.st_mode)) {
      SetError(ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    state->folder = r.host;
    std::u32string pattern = FoldedWide(r.pattern);
    DIR* d = opendir(r.host.c_str());
    if (!d) {
      SetError(ErrorFromErrno(errno, true));
      return INVALID_HANDLE_VALUE;
    }
    // Each match with its sort key: the upper-case name.
    std::vector<std::pair<std::u32string, std::string>> found;
    bool root = r.components.empty();
    while (struct dirent* e = readdir(d)) {
      bool dots = !std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..");
      if (dots && root) continue;
      std::u32string folded = FoldedWide(e->d_name);
      if (!WildcardMatch(pattern, folded)) continue;
      for (char32_t& c : folded) c = UpperOfFolded(c);
      found.emplace_back(std::move(folded), e->d_name);
    }
    closedir(d);
    auto rank = [](const std::u32string& n) { return n == U"." ? 0 : n == U".." ? 1 : 2; };
    std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
      int ra = rank(a.first), rb = rank(b.first);
      if (ra != rb) return ra < rb;
      return a < b;
    });
    state->names.reserve(found.size());
    for (auto& f : found) state->names.push_back(std::move(f.second));
  }
  if (!Advance(state.get(), lpFindFileData)) {
    SetError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  FindState* raw = state.release();
  Handles().push_back(raw);
  return raw;
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  auto* s = static_cast<FindState*>(hFindFile);
  if (!IsOpen(s) || !lpFindFileData) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!Advance(s, lpFindFileData)) {
    SetError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  auto* s = static_cast<FindState*>(hFindFile);
  auto& handles = Handles();
  auto it = std::find(handles.begin(), handles.end(), s);
  if (it == handles.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *it = handles.back();
  handles.pop_back();
  if (spare) delete spare;
  spare = s;
  return TRUE;
}

}  // extern "C"
