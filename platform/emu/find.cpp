// FindFirstFileA / FindNextFileA / FindClose.
//
// A search with '*' or '?' in its last component reads the folder once,
// keeps the matching names (sorted without regard to case, "." and ".."
// first, as NTFS lists them) and stats each entry when FindNextFileA reaches
// it. A search without wildcards names exactly one entry, file or folder.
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
#include <cstring>
#include <memory>
#include <unordered_set>

#include "platform/emu/internal.h"

using namespace emu::detail;

namespace {

struct FindState {
  std::string folder;              // POSIX folder of the entries
  std::vector<std::string> names;  // UTF-8 names on disk
  size_t next = 0;
  bool single = false;
  struct stat singleStat {};
};

std::unordered_set<FindState*>& Handles() {
  static std::unordered_set<FindState*> handles;
  return handles;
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

bool ShortChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("!#$%&'()-@^_`{}~", c);
}

bool IsUpper83(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (char c : base + ext)
    if (!ShortChar(c)) return false;
  return true;
}

std::string ShortPart(const std::string& s, size_t keep) {
  std::string out;
  for (unsigned char c : s) {
    if (out.size() == keep) break;
    if (c >= 0x80 || c == ' ' || c == '.') continue;
    char u = (char)std::toupper(c);
    out.push_back(ShortChar(u) ? u : '_');
  }
  return out;
}

std::string ShortName(const std::string& name) {
  if (name == "." || name == "..") return "";
  if (IsUpper83(name)) return "";
  std::string upper = name;
  for (char& c : upper) c = (char)std::toupper((unsigned char)c);
  if (IsUpper83(upper)) return upper;
  size_t dot = name.rfind('.');
  std::string base = ShortPart(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot), 6);
  std::string ext = dot == std::string::npos || dot == 0 ? "" : ShortPart(name.substr(dot + 1), 3);
  if (base.empty()) {
    unsigned hash = 0;
    for (unsigned char c : name) hash = hash * 31 + c;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", hash & 0xFFFF);
    base = hex;
  }
  return base + "~1" + (ext.empty() ? "" : "." + ext);
}

// Fills the entry; false when its name does not fit the record.
bool Fill(const std::string& name, const struct stat& st, WIN32_FIND_DATAA& data) {
  std::string text = Utf8ToCodePage(FileApiCodePage(), name);
  if (text.size() >= sizeof data.cFileName) return false;
  std::memset(&data, 0, sizeof data);
  data.dwFileAttributes = AttributesFromStat(st);
  data.ftCreationTime = FileTimeFromTimespec(st.st_mtim);
  data.ftLastAccessTime = FileTimeFromTimespec(st.st_atim);
  data.ftLastWriteTime = FileTimeFromTimespec(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    data.nFileSizeHigh = (DWORD)((uint64_t)st.st_size >> 32);
    data.nFileSizeLow = (DWORD)st.st_size;
  }
  std::memcpy(data.cFileName, text.c_str(), text.size() + 1);
  std::string alt = ShortName(name);
  std::memcpy(data.cAlternateFileName, alt.c_str(), alt.size() + 1);
  return true;
}

// Reports the next entry that still exists; false at the end.
bool Advance(FindState* s, WIN32_FIND_DATAA* data) {
  while (s->next < s->names.size()) {
    const std::string& name = s->names[s->next++];
    struct stat st;
    if (s->single) {
      st = s->singleStat;
    } else if (stat((s->folder + "/" + name).c_str(), &st) != 0) {
      continue;
    }
    if (Fill(name, st, *data)) return true;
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
  static ResolvedPath r;  // reused: its storage outlives the call
  Resolve(lpFileName, true, r);
  if (r.error) {
    SetError(r.error);
    return INVALID_HANDLE_VALUE;
  }
  auto state = std::make_unique<FindState>();
  if (r.pattern.empty()) {
    if (r.components.empty() || !r.exists) {
      SetError(r.components.empty() || r.parentExists ? ERROR_FILE_NOT_FOUND
                                                      : ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    state->single = true;
    state->singleStat = r.st;
    state->folder = r.HostParent();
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
    std::vector<std::pair<std::u32string, std::string>> found;
    bool root = r.components.empty();
    while (struct dirent* e = readdir(d)) {
      bool dots = !std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..");
      if (dots && root) continue;
      std::u32string folded = FoldedWide(e->d_name);
      if (WildcardMatch(pattern, folded)) found.emplace_back(std::move(folded), e->d_name);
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
  Handles().insert(raw);
  return raw;
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  auto* s = static_cast<FindState*>(hFindFile);
  if (!Handles().count(s) || !lpFindFileData) {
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
  if (!Handles().erase(s)) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete s;
  return TRUE;
}

}  // extern "C"
