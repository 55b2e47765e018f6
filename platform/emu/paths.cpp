// Windows paths onto the POSIX file system.
//
// A path in the file-API code page is converted to UTF-8, made absolute
// against the current directory, split and normalised ("." and ".." resolved,
// never above the drive root; trailing dots and blanks of the last component
// dropped), then mapped component by component onto the drive's folder.
//
// Lookups ignore letter case. To keep that cheap the whole path is first
// tried as given with one stat(); only on a miss is each component looked up
// in a per-folder name cache (case-folded name -> name on disk), built by one
// readdir() and kept per folder. The emulation's own changes update the
// caches; changes made from outside are noticed on a cache miss through the
// folder's modification time. A modification time that is very recent when
// the cache is synchronised (within the file system's time granularity:
// 2 s where times have whole seconds, else 50 ms) cannot prove that nothing
// changed later in the same tick, so such a cache is rebuilt on a miss.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <cstring>

#include <unordered_map>

#include "platform/emu/internal.h"

namespace emu::detail {
namespace {

struct NameCache {
  std::unordered_map<std::string, std::string> names;  // folded -> on disk
  struct timespec mtime {};
  struct timespec syncedAt {};
};

std::unordered_map<std::string, NameCache>& Caches() {
  static std::unordered_map<std::string, NameCache> caches;
  return caches;
}

struct timespec Now() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// True when nothing can have changed unseen in the tick of `mtime`.
bool Trusted(const NameCache& c) {
  long long window = c.mtime.tv_nsec == 0 ? 2000000000LL : 50000000LL;
  long long age = (c.syncedAt.tv_sec - c.mtime.tv_sec) * 1000000000LL +
                  (c.syncedAt.tv_nsec - c.mtime.tv_nsec);
  return age >= window;
}

NameCache* Build(const std::string& dir) {
  auto& caches = Caches();
  DIR* d = opendir(dir.c_str());
  if (!d) {
    caches.erase(dir);
    return nullptr;
  }
  NameCache fresh;
  struct stat st;
  if (fstat(dirfd(d), &st) == 0) fresh.mtime = st.st_mtim;
  fresh.syncedAt = Now();
  while (struct dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2])))
      continue;
    fresh.names.emplace(FoldUtf8(e->d_name), e->d_name);
  }
  closedir(d);
  NameCache& slot = caches[dir];
  slot = std::move(fresh);
  return &slot;
}

enum class Lookup { Found, Missing, NoFolder };

// Finds `name` in the folder `dir` without regard to case. A cached folder
// answers from its cache (one stat() of the entry found, or of the folder to
// confirm a miss); an uncached one is first asked for the exact name.
Lookup FindEntry(const std::string& dir, const std::string& name, std::string& actual,
                 struct stat& st) {
  auto& caches = Caches();
  std::string folded = FoldUtf8(name);
  auto it = caches.find(dir);
  NameCache* cache = it == caches.end() ? nullptr : &it->second;
  if (cache) {
    auto n = cache->names.find(folded);
    if (n != cache->names.end()) {
      if (stat((dir + "/" + n->second).c_str(), &st) == 0) {
        actual = n->second;
        return Lookup::Found;
      }
    } else {
      struct stat dst;
      if (stat(dir.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
        caches.erase(dir);
        return Lookup::NoFolder;
      }
      if (SameTime(dst.st_mtim, cache->mtime) && Trusted(*cache)) return Lookup::Missing;
    }
  } else if (stat((dir + "/" + name).c_str(), &st) == 0) {
    actual = name;
    return Lookup::Found;
  }
  cache = Build(dir);
  if (!cache) return Lookup::NoFolder;
  auto n = cache->names.find(folded);
  if (n != cache->names.end() && stat((dir + "/" + n->second).c_str(), &st) == 0) {
    actual = n->second;
    return Lookup::Found;
  }
  return Lookup::Missing;
}

bool IsInvalidNameChar(char32_t c, bool allowWildcards) {
  if (c < 0x20) return true;
  switch (c) {
    case '<': case '>': case ':': case '"': case '|': return true;
    case '*': case '?': return !allowWildcards;
    default: return false;
  }
}

// Splits a normalised absolute Windows path ("C:\a\b") into drive and parts,
// resolving "." and "..". Returns an error code or ERROR_SUCCESS.
DWORD Normalise(const std::string& utf8, bool wildcardsInLast, char& drive,
                std::vector<std::string>& parts) {
  std::string path = utf8;
  for (char& c : path)
    if (c == '/') c = '\\';
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return ERROR_PATH_NOT_FOUND;

  const std::string& cwd = Machine().currentDir;
  std::string absolute;
  if (path.size() >= 2 && path[1] == ':' && isalpha((unsigned char)path[0])) {
    drive = (char)toupper((unsigned char)path[0]);
    std::string rest = path.substr(2);
    if (!rest.empty() && rest[0] == '\\')
      absolute = rest;
    else if (!cwd.empty() && toupper((unsigned char)cwd[0]) == drive)
      absolute = cwd.substr(2) + "\\" + rest;
    else
      absolute = "\\" + rest;
  } else {
    if (cwd.size() < 2) return ERROR_PATH_NOT_FOUND;
    drive = (char)toupper((unsigned char)cwd[0]);
    absolute = path[0] == '\\' ? path : cwd.substr(2) + "\\" + path;
  }

  parts.clear();
  size_t pos = 0;
  std::vector<std::string> raw;
  while (pos <= absolute.size()) {
    size_t next = absolute.find('\\', pos);
    if (next == std::string::npos) next = absolute.size();
    if (next > pos) raw.push_back(absolute.substr(pos, next - pos));
    pos = next + 1;
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    std::string part = raw[i];
    bool last = i + 1 == raw.size();
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    bool wild = part.find_first_of("*?") != std::string::npos;
    if (last && !(wildcardsInLast && wild)) {
      // Windows drops trailing dots and blanks of the last component.
      while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
      if (part.empty()) continue;
    }
    std::u32string wide;
    if (!FromUtf8(part, wide)) return ERROR_INVALID_NAME;
    for (char32_t c : wide)
      if (IsInvalidNameChar(c, last && wildcardsInLast)) return ERROR_INVALID_NAME;
    parts.push_back(std::move(part));
  }
  return ERROR_SUCCESS;
}

size_t LengthInCodePage(const std::string& utf8) {
  for (unsigned char c : utf8)
    if (c >= 0x80) return Utf8ToCodePage(FileApiCodePage(), utf8).size();
  return utf8.size();
}

}  // namespace

std::string ResolvedPath::HostParent() const {
  size_t slash = host.rfind('/');
  if (components.empty() || slash == std::string::npos) return host;
  return host.substr(0, slash);
}

std::string ResolvedPath::WindowsForm() const {
  std::string out(1, drive);
  out += ":\\";
  for (size_t i = 0; i < components.size(); ++i) {
    if (i) out += '\\';
    out += components[i];
  }
  return out;
}

ResolvedPath ResolveUtf8(const std::string& winPath, bool wildcardsInLast) {
  ResolvedPath r;
  r.error = Normalise(winPath, wildcardsInLast, r.drive, r.components);
  if (r.error != ERROR_SUCCESS) return r;
  if (!r.components.empty()) r.requestedLast = r.components.back();
  if (wildcardsInLast && !r.components.empty() &&
      r.components.back().find_first_of("*?") != std::string::npos) {
    r.pattern = r.components.back();
    r.components.pop_back();
  }
  if (LengthInCodePage(r.WindowsForm()) >= MAX_PATH) {
    r.error = ERROR_FILENAME_EXCED_RANGE;
    return r;
  }
  r.driveRoot = DriveFolder(r.drive);
  if (r.driveRoot.empty()) {
    r.error = ERROR_PATH_NOT_FOUND;
    return r;
  }
  std::string exact = r.driveRoot;
  for (const auto& c : r.components) exact += "/" + c;

  // A folder already cached answers for the last component.
  if (!r.components.empty()) {
    std::string exactParent = exact.substr(0, exact.rfind('/'));
    if (Caches().count(exactParent)) {
      std::string actual;
      switch (FindEntry(exactParent, r.components.back(), actual, r.st)) {
        case Lookup::Found:
          r.components.back() = actual;
          r.host = exactParent + "/" + actual;
          r.exists = r.parentExists = true;
          return r;
        case Lookup::Missing:
          r.host = exact;
          r.parentExists = true;
          return r;
        case Lookup::NoFolder:
          break;
      }
    }
  }

  // The path exactly as given.
  if (stat(exact.c_str(), &r.st) == 0) {
    r.host = exact;
    r.exists = r.parentExists = true;
    return r;
  }
  struct stat rootSt;
  if (stat(r.driveRoot.c_str(), &rootSt) != 0 || !S_ISDIR(rootSt.st_mode)) {
    r.error = ERROR_PATH_NOT_FOUND;
    return r;
  }
  if (r.components.empty()) {
    r.host = r.driveRoot;
    r.exists = r.parentExists = true;
    r.st = rootSt;
    return r;
  }

  // Component by component.
  std::string cur = r.driveRoot;
  for (size_t i = 0; i < r.components.size(); ++i) {
    bool last = i + 1 == r.components.size();
    std::string actual;
    struct stat st;
    if (FindEntry(cur, r.components[i], actual, st) != Lookup::Found ||
        (!last && !S_ISDIR(st.st_mode))) {
      r.parentExists = last;
      for (size_t k = i; k < r.components.size(); ++k) cur += "/" + r.components[k];
      r.host = cur;
      return r;
    }
    r.components[i] = actual;
    cur += "/" + actual;
    if (last) {
      r.st = st;
      r.exists = r.parentExists = true;
    }
  }
  r.host = cur;
  return r;
}

ResolvedPath Resolve(const char* winPath, bool wildcardsInLast) {
  ResolvedPath r;
  if (!winPath) {
    r.error = ERROR_PATH_NOT_FOUND;
    return r;
  }
  if (strlen(winPath) >= MAX_PATH) {
    r.error = ERROR_FILENAME_EXCED_RANGE;
    return r;
  }
  std::string utf8;
  if (!CodePageToUtf8(FileApiCodePage(), winPath, utf8)) {
    r.error = ERROR_INVALID_NAME;
    return r;
  }
  return ResolveUtf8(utf8, wildcardsInLast);
}

void NoteAdded(const std::string& hostDir, const std::string& name) {
  auto it = Caches().find(hostDir);
  if (it == Caches().end()) return;
  it->second.names[FoldUtf8(name)] = name;
  struct stat st;
  if (stat(hostDir.c_str(), &st) == 0) it->second.mtime = st.st_mtim;
  it->second.syncedAt = Now();
}

void NoteRemoved(const std::string& hostDir, const std::string& name) {
  auto it = Caches().find(hostDir);
  if (it == Caches().end()) return;
  auto n = it->second.names.find(FoldUtf8(name));
  if (n != it->second.names.end() && n->second == name) it->second.names.erase(n);
  struct stat st;
  if (stat(hostDir.c_str(), &st) == 0) it->second.mtime = st.st_mtim;
  it->second.syncedAt = Now();
}

void ForgetTree(const std::string& hostDir) {
  auto& caches = Caches();
  std::string prefix = hostDir + "/";
  for (auto it = caches.begin(); it != caches.end();) {
    if (it->first == hostDir || it->first.compare(0, prefix.size(), prefix) == 0)
      it = caches.erase(it);
    else
      ++it;
  }
}

void ForgetAllNameCaches() { Caches().clear(); }
void ResetFileState() { ForgetAllNameCaches(); }

}  // namespace emu::detail

namespace emu {

std::string HostPath(const char* winPath) {
  detail::ResolvedPath r = detail::Resolve(winPath);
  return r.error == ERROR_SUCCESS ? r.host : std::string();
}

}  // namespace emu
