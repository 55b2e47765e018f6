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
//
// Listings look up thousands of names in one folder in a row, so the folder
// part of the last path resolved is remembered: its text as given, the
// current directory it was relative to, and what it mapped to (on-disk
// names, POSIX path, name cache). A path with the same folder text only has
// its last component checked and looked up, which costs one stat() as
// before; nothing about the folder is trusted beyond that stat, so a folder
// changed or removed from outside falls back to the full walk.
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/emu/internal.h"

namespace emu::detail {
namespace {

// True when the on-disk `name` folds to `folded`.
bool FoldsTo(std::string_view name, std::string_view folded) {
  if (name.size() == folded.size()) {
    size_t i = 0;
    for (; i < name.size(); ++i) {
      unsigned char c = (unsigned char)name[i];
      if (c >= 0x80) break;
      if ((c >= 'A' && c <= 'Z' ? c + 0x20 : c) != (unsigned char)folded[i]) return false;
    }
    if (i == name.size()) return true;
  }
  for (unsigned char c : name)
    if (c >= 0x80) return FoldUtf8(name) == folded;
  return false;
}

// The names of one folder by their case-folded form: an open-addressing
// table whose slots hold short names themselves. A listing looks up the
// names of a folder of 100,000 entries in no useful order; once the table no
// longer fits the processor's caches, each place in memory a lookup touches
// costs about as much as the rest of it, and here that is one slot (a
// node-based map touches three or four places).
class NameTable {
 public:
  // The on-disk name that folds to `folded`; empty when there is none.
  std::string_view Find(std::string_view folded) const {
    const Slot* s = Lookup(folded, Hash(folded));
    return s ? Text(*s) : std::string_view();
  }
  // Adds `name` under `folded`; an entry already there is replaced only when
  // `replace` is set.
  void Put(std::string_view folded, std::string_view name, bool replace) {
    const size_t hash = Hash(folded);
    if (Slot* s = const_cast<Slot*>(Lookup(folded, hash))) {
      if (replace) SetText(*s, name);
      return;
    }
    if ((used_ + removed_ + 1) * 2 > slots_.size()) Rehash(0);
    Slot& s = FreeSlot(hash);
    s.state = kUsed;
    s.tag = Tag(hash);
    SetText(s, name);
    ++used_;
  }
  // Makes room for `count` names in all, so that adding them never grows
  // the table again (each growth folds and places every name anew).
  void Reserve(size_t count) {
    size_t size = 16;
    while (size < (count + 1) * 2) size *= 2;
    if (size > slots_.size()) Rehash(size);
  }
  // Removes `name` (exactly as on disk) when it is the entry of `folded`.
  void Remove(std::string_view folded, std::string_view name) {
    Slot* s = const_cast<Slot*>(Lookup(folded, Hash(folded)));
    if (!s || Text(*s) != name) return;
    s->state = kRemoved;  // keeps the probe sequences of later names intact
    --used_;
    ++removed_;
  }

 private:
  static constexpr size_t kInline = 22;
  enum : uint8_t { kFree, kUsed, kRemoved };
  // Aligned to its size, so that no slot straddles two cache lines.
  struct alignas(32) Slot {
    uint32_t tag = 0;    // high bits of the folded name's hash
    uint32_t index = 0;  // a long name: its place in longNames_
    uint8_t state = kFree;
    uint8_t length = 0;  // a short name: its length; else 255
    char text[kInline] = {};
  };
  static_assert(sizeof(Slot) == 32);

  static size_t Hash(std::string_view folded) { return std::hash<std::string_view>()(folded); }
  static uint32_t Tag(size_t hash) { return (uint32_t)((uint64_t)hash >> 32); }
  std::string_view Text(const Slot& s) const {
    if (s.length == 255) return longNames_[s.index];
    return std::string_view(s.text, s.length);
  }
  void SetText(Slot& s, std::string_view name) {
    if (name.size() <= kInline) {
      std::memcpy(s.text, name.data(), name.size());
      s.length = (uint8_t)name.size();
    } else if (s.length == 255) {
      longNames_[s.index].assign(name);
    } else {
      s.index = (uint32_t)longNames_.size();
      s.length = 255;
      longNames_.emplace_back(name);
    }
  }
  const Slot* Lookup(std::string_view folded, size_t hash) const {
    if (slots_.empty()) return nullptr;
    const uint32_t tag = Tag(hash);
    const size_t mask = slots_.size() - 1;
    for (size_t pos = hash & mask;; pos = (pos + 1) & mask) {
      const Slot& s = slots_[pos];
      if (s.state == kFree) return nullptr;
      if (s.state == kUsed && s.tag == tag && FoldsTo(Text(s), folded)) return &s;
    }
  }
  Slot& FreeSlot(size_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t pos = hash & mask;
    while (slots_[pos].state == kUsed) pos = (pos + 1) & mask;
    if (slots_[pos].state == kRemoved) --removed_;
    Slot& s = slots_[pos];
    s = Slot();
    return s;
  }
  // Rebuilds the table for its live names and one more, at most half full,
  // with at least `atLeast` slots.
  void Rehash(size_t atLeast) {
    size_t size = 16;
    while (size < (used_ + 1) * 2 || size < atLeast) size *= 2;
    std::vector<Slot> old(size);
    old.swap(slots_);
    std::vector<std::string> oldLong;
    oldLong.swap(longNames_);
    used_ = removed_ = 0;
    for (const Slot& o : old) {
      if (o.state != kUsed) continue;
      std::string_view name =
          o.length == 255 ? std::string_view(oldLong[o.index]) : std::string_view(o.text, o.length);
      const size_t hash = Hash(FoldUtf8(name));
      Slot& s = FreeSlot(hash);
      s.state = kUsed;
      s.tag = Tag(hash);
      SetText(s, name);
      ++used_;
    }
  }

  std::vector<Slot> slots_;              // a power of two of them
  std::vector<std::string> longNames_;   // names too long for a slot
  size_t used_ = 0, removed_ = 0;
};

struct NameCache {
  NameTable names;
  struct timespec mtime {};
  struct timespec syncedAt {};
};

std::unordered_map<std::string, NameCache>& Caches() {
  static std::unordered_map<std::string, NameCache> caches;
  return caches;
}

// Moves whenever a name cache is created or dropped: a remembered cache
// pointer is good while the generation it was taken in lasts.
unsigned long long cacheGeneration = 0;

NameCache* CacheOf(const std::string& dir) {
  auto& caches = Caches();
  auto it = caches.find(dir);
  return it == caches.end() ? nullptr : &it->second;
}

void DropCache(const std::string& dir) {
  if (Caches().erase(dir)) ++cacheGeneration;
}

// Case-folds `in` into `out`, reusing its storage.
void FoldInto(std::string_view in, std::string& out) {
  for (unsigned char c : in)
    if (c >= 0x80) {
      out = FoldUtf8(in);
      return;
    }
  out.assign(in);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch += 0x20;
}

// stat() of `dir`/`name` without building a new string each time.
int StatIn(const std::string& dir, std::string_view name, struct stat& st) {
  static std::string path;
  path.assign(dir);
  path += '/';
  path.append(name);
  return stat(path.c_str(), &st);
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
    DropCache(dir);
    return nullptr;
  }
  NameCache fresh;
  struct stat st;
  if (fstat(dirfd(d), &st) == 0) fresh.mtime = st.st_mtim;
  fresh.syncedAt = Now();
  // The names first, one after another in one buffer, so that the table is
  // made once at its final size.
  std::string names;
  size_t count = 0;
  while (struct dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2])))
      continue;
    names.append(e->d_name, std::strlen(e->d_name) + 1);
    ++count;
  }
  closedir(d);
  fresh.names.Reserve(count);
  std::string folded;
  for (size_t at = 0; at < names.size();) {
    const std::string_view name(names.data() + at);
    FoldInto(name, folded);
    fresh.names.Put(folded, name, false);
    at += name.size() + 1;
  }
  auto [it, created] = caches.try_emplace(dir);
  if (created) ++cacheGeneration;
  it->second = std::move(fresh);
  return &it->second;
}

enum class Lookup { Found, Missing, NoFolder };

// Finds `name` in the folder `dir` without regard to case; `cache` is the
// folder's name cache or null when it has none. A cached folder answers from
// its cache (one stat() of the entry found, or of the folder to confirm a
// miss); an uncached one is first asked for the exact name.
Lookup FindEntry(const std::string& dir, std::string_view name, NameCache* cache,
                 std::string& actual, struct stat& st) {
  static std::string folded;
  FoldInto(name, folded);
  if (cache) {
    if (std::string_view n = cache->names.Find(folded); !n.empty()) {
      if (StatIn(dir, n, st) == 0) {
        actual = n;
        return Lookup::Found;
      }
    } else {
      struct stat dst;
      if (stat(dir.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
        DropCache(dir);
        return Lookup::NoFolder;
      }
      if (SameTime(dst.st_mtim, cache->mtime) && Trusted(*cache)) return Lookup::Missing;
    }
  } else if (StatIn(dir, name, st) == 0) {
    actual = name;
    return Lookup::Found;
  }
  cache = Build(dir);
  if (!cache) return Lookup::NoFolder;
  std::string_view n = cache->names.Find(folded);
  if (!n.empty() && StatIn(dir, n, st) == 0) {
    actual = n;
    return Lookup::Found;
  }
  return Lookup::Missing;
}

// True when every byte of `s` is ASCII; eight bytes at a time.
bool AllAscii(std::string_view s) {
  uint64_t seen = 0;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    seen |= word;
  }
  for (; i < s.size(); ++i) seen |= (unsigned char)s[i];
  return (seen & 0x8080808080808080ull) == 0;
}

// ASCII characters that no name may hold: controls and < > : " | (and the
// wildcards, unless allowed).
constexpr std::array<bool, 128> kRefused = [] {
  std::array<bool, 128> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = true;
  for (char c : std::string_view("<>:\"|")) table[(unsigned char)c] = true;
  return table;
}();

bool IsInvalidNameChar(char32_t c, bool allowWildcards) {
  if (c < 0x20) return true;
  switch (c) {
    case '<': case '>': case ':': case '"': case '|': return true;
    case '*': case '?': return !allowWildcards;
    default: return false;
  }
}

// ERROR_SUCCESS when `part` is valid UTF-8 without characters that names
// cannot hold, else ERROR_INVALID_NAME.
DWORD CheckPart(std::string_view part, bool allowWildcards) {
  bool ascii = true;
  for (unsigned char c : part) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
    if (kRefused[c] || (!allowWildcards && (c == '*' || c == '?'))) return ERROR_INVALID_NAME;
  }
  if (ascii) return ERROR_SUCCESS;
  std::u32string wide;
  if (!FromUtf8(part, wide)) return ERROR_INVALID_NAME;
  for (char32_t c : wide)
    if (IsInvalidNameChar(c, allowWildcards)) return ERROR_INVALID_NAME;
  return ERROR_SUCCESS;
}

// Windows drops trailing dots and blanks of the last component.
std::string_view TrimLast(std::string_view part) {
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
  return part;
}

bool IsWild(std::string_view part) { return part.find_first_of("*?") != std::string_view::npos; }

// Splits a normalised absolute Windows path ("C:\a\b") into drive and parts,
// resolving "." and "..". Returns an error code or ERROR_SUCCESS.
DWORD Normalise(std::string_view utf8, bool wildcardsInLast, char& drive,
                std::vector<std::string>& parts) {
  std::string path(utf8);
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
  std::vector<std::string_view> raw;
  std::string_view all(absolute);
  while (pos <= all.size()) {
    size_t next = all.find('\\', pos);
    if (next == std::string_view::npos) next = all.size();
    if (next > pos) raw.push_back(all.substr(pos, next - pos));
    pos = next + 1;
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    std::string_view part = raw[i];
    bool last = i + 1 == raw.size();
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    if (last && !(wildcardsInLast && IsWild(part))) {
      part = TrimLast(part);
      if (part.empty()) continue;
    }
    if (CheckPart(part, last && wildcardsInLast) != ERROR_SUCCESS) return ERROR_INVALID_NAME;
    parts.emplace_back(part);
  }
  return ERROR_SUCCESS;
}

size_t LengthInCodePage(std::string_view utf8) {
  if (AllAscii(utf8)) return utf8.size();
  return Utf8ToCodePage(FileApiCodePage(), utf8).size();
}

// The folder of the last path resolved (see the top of the file).
struct FolderMemo {
  bool valid = false;
  std::string prefix;          // the path's text up to its last separator
  std::string cwd;             // the current directory it was taken against
  UINT codePage = 0;           // the code page `parentLength` counts in
  char drive = 0;
  std::string driveRoot;
  std::vector<std::string> parent;  // the folder's components, on-disk case
  std::string hostParent;           // its POSIX path
  size_t parentLength = 0;     // length of its Windows form as given
  NameCache* cache = nullptr;  // its name cache, as of `generation`
  unsigned long long generation = 0;
};

FolderMemo& Memo() {
  static FolderMemo memo;
  return memo;
}

bool DriveAbsolute(std::string_view s) {
  return s.size() >= 3 && isalpha((unsigned char)s[0]) && s[1] == ':' &&
         (s[2] == '\\' || s[2] == '/');
}

// Splits `path` after its last separator. True when the last component is
// a plain name (no pattern, nothing to resolve, nothing refused), which the
// folder memo may answer for; `last` is then that name as it is looked up.
bool SplitPlain(std::string_view path, std::string_view& prefix, std::string_view& last) {
  size_t cut = path.size();
  while (cut > 0 && path[cut - 1] != '\\' && path[cut - 1] != '/') --cut;
  prefix = path.substr(0, cut);
  std::string_view raw = path.substr(cut);
  if (raw == "." || raw == "..") return false;
  last = TrimLast(raw);
  // CheckPart refuses '*' and '?' here: patterns take the full walk.
  return !last.empty() && CheckPart(last, false) == ERROR_SUCCESS;
}

// Answers from the folder memo, filling every field of `r` and reusing its
// storage; false when it cannot (`r` is then to be cleared and resolved in
// full).
bool ResolveRemembered(std::string_view winPath, ResolvedPath& r) {
  FolderMemo& memo = Memo();
  if (!memo.valid) return false;
  std::string_view prefix, last;
  if (!SplitPlain(winPath, prefix, last) || prefix != memo.prefix ||
      memo.codePage != FileApiCodePage() ||
      (!DriveAbsolute(prefix) && Machine().currentDir != memo.cwd))
    return false;
  if (memo.parentLength + (memo.parent.empty() ? 0 : 1) + LengthInCodePage(last) >= MAX_PATH)
    return false;
  if (memo.generation != cacheGeneration) {
    memo.cache = CacheOf(memo.hostParent);
    memo.generation = cacheGeneration;
  }
  r.components.assign(memo.parent.begin(), memo.parent.end());
  r.components.emplace_back(last);
  Lookup found = FindEntry(memo.hostParent, last, memo.cache, r.components.back(), r.st);
  if (found == Lookup::NoFolder) {
    memo.valid = false;
    return false;
  }
  r.error = ERROR_SUCCESS;
  r.drive = memo.drive;
  r.driveRoot = memo.driveRoot;
  r.requestedLast = last;
  r.pattern.clear();
  r.host = memo.hostParent;
  r.host += '/';
  r.host += r.components.back();
  r.parentExists = true;
  r.exists = found == Lookup::Found;
  if (!r.exists) r.st = {};
  return true;
}

// Keeps the folder of a path just resolved in full, when the memo may
// answer for the next path in it. `formLength`: the code-page length of the
// whole path's Windows form as given.
void Remember(std::string_view winPath, const ResolvedPath& r, size_t formLength) {
  FolderMemo& memo = Memo();
  std::string_view prefix, last;
  if (r.error != ERROR_SUCCESS || !r.parentExists || !r.pattern.empty() ||
      r.components.empty() || !SplitPlain(winPath, prefix, last)) {
    return;
  }
  memo.valid = true;
  memo.prefix.assign(prefix);
  memo.cwd = Machine().currentDir;
  memo.codePage = FileApiCodePage();
  memo.drive = r.drive;
  memo.driveRoot = r.driveRoot;
  memo.parent.assign(r.components.begin(), r.components.end() - 1);
  memo.hostParent.assign(r.host, 0, r.host.rfind('/'));
  memo.parentLength = formLength - (memo.parent.empty() ? 0 : 1) - LengthInCodePage(last);
  memo.cache = CacheOf(memo.hostParent);
  memo.generation = cacheGeneration;
}

// The full walk: normalise, then map component by component.
void ResolveInFull(std::string_view winPath, bool wildcardsInLast, ResolvedPath& r,
                   size_t& formLength) {
  r.error = Normalise(winPath, wildcardsInLast, r.drive, r.components);
  if (r.error != ERROR_SUCCESS) return;
  if (!r.components.empty()) r.requestedLast = r.components.back();
  if (wildcardsInLast && !r.components.empty() && IsWild(r.components.back())) {
    r.pattern = r.components.back();
    r.components.pop_back();
  }
  formLength = LengthInCodePage(r.WindowsForm());
  if (formLength >= MAX_PATH) {
    r.error = ERROR_FILENAME_EXCED_RANGE;
    return;
  }
  r.driveRoot = DriveFolder(r.drive);
  if (r.driveRoot.empty()) {
    r.error = ERROR_PATH_NOT_FOUND;
    return;
  }
  std::string exact = r.driveRoot;
  for (const auto& c : r.components) (exact += '/') += c;

  // A folder already cached answers for the last component.
  if (!r.components.empty()) {
    std::string exactParent = exact.substr(0, exact.rfind('/'));
    if (NameCache* cache = CacheOf(exactParent)) {
      std::string actual;
      switch (FindEntry(exactParent, r.components.back(), cache, actual, r.st)) {
        case Lookup::Found:
          r.components.back() = actual;
          r.host = exactParent + "/" + actual;
          r.exists = r.parentExists = true;
          return;
        case Lookup::Missing:
          r.host = exact;
          r.parentExists = true;
          return;
        case Lookup::NoFolder:
          break;
      }
    }
  }

  // The path exactly as given.
  if (stat(exact.c_str(), &r.st) == 0) {
    r.host = exact;
    r.exists = r.parentExists = true;
    return;
  }
  struct stat rootSt;
  if (stat(r.driveRoot.c_str(), &rootSt) != 0 || !S_ISDIR(rootSt.st_mode)) {
    r.error = ERROR_PATH_NOT_FOUND;
    return;
  }
  if (r.components.empty()) {
    r.host = r.driveRoot;
    r.exists = r.parentExists = true;
    r.st = rootSt;
    return;
  }

  // Component by component.
  std::string cur = r.driveRoot;
  for (size_t i = 0; i < r.components.size(); ++i) {
    bool last = i + 1 == r.components.size();
    std::string actual;
    struct stat st;
    if (FindEntry(cur, r.components[i], CacheOf(cur), actual, st) != Lookup::Found ||
        (!last && !S_ISDIR(st.st_mode))) {
      r.parentExists = last;
      for (size_t k = i; k < r.components.size(); ++k) cur += "/" + r.components[k];
      r.host = cur;
      return;
    }
    r.components[i] = actual;
    cur += "/" + actual;
    if (last) {
      r.st = st;
      r.exists = r.parentExists = true;
    }
  }
  r.host = cur;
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

void ResolvedPath::Clear() {
  error = ERROR_SUCCESS;
  drive = 0;
  driveRoot.clear();
  requestedLast.clear();
  pattern.clear();
  host.clear();
  components.clear();
  exists = parentExists = false;
  st = {};
}

void ResolveUtf8(std::string_view winPath, bool wildcardsInLast, ResolvedPath& r) {
  if (ResolveRemembered(winPath, r)) return;
  r.Clear();
  size_t formLength = 0;
  ResolveInFull(winPath, wildcardsInLast, r, formLength);
  Remember(winPath, r, formLength);
}

ResolvedPath ResolveUtf8(std::string_view winPath, bool wildcardsInLast) {
  ResolvedPath r;
  ResolveUtf8(winPath, wildcardsInLast, r);
  return r;
}

void Resolve(const char* winPath, bool wildcardsInLast, ResolvedPath& r) {
  if (!winPath) {
    r.Clear();
    r.error = ERROR_PATH_NOT_FOUND;
    return;
  }
  size_t length = strlen(winPath);
  if (length >= MAX_PATH) {
    r.Clear();
    r.error = ERROR_FILENAME_EXCED_RANGE;
    return;
  }
  std::string_view text(winPath, length);
  if (AllAscii(text)) return ResolveUtf8(text, wildcardsInLast, r);  // the same in UTF-8
  std::string utf8;
  if (!CodePageToUtf8(FileApiCodePage(), text, utf8)) {
    r.Clear();
    r.error = ERROR_INVALID_NAME;
    return;
  }
  ResolveUtf8(utf8, wildcardsInLast, r);
}

ResolvedPath Resolve(const char* winPath, bool wildcardsInLast) {
  ResolvedPath r;
  Resolve(winPath, wildcardsInLast, r);
  return r;
}

std::string GivenForm(const char* winPath) {
  std::string utf8;
  if (!winPath || !CodePageToUtf8(FileApiCodePage(), winPath, utf8)) return "";
  char drive = 0;
  std::vector<std::string> parts;
  if (Normalise(utf8, false, drive, parts) != ERROR_SUCCESS) return "";
  // The drive letter as written: the path's own when it names its drive and
  // root, else the current directory's, whose text it continues.
  const std::string& cwd = Machine().currentDir;
  const bool ownDrive = utf8.size() >= 2 && utf8[1] == ':';
  const bool ownRoot = ownDrive && utf8.size() >= 3 && (utf8[2] == '\\' || utf8[2] == '/');
  const bool onCwdDrive = !cwd.empty() && toupper((unsigned char)cwd[0]) == drive;
  std::string form(1, ownRoot || !onCwdDrive ? (ownDrive ? utf8[0] : drive) : cwd[0]);
  form += ":\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) form += '\\';
    form += parts[i];
  }
  return form;
}

void NoteAdded(const std::string& hostDir, const std::string& name) {
  auto it = Caches().find(hostDir);
  if (it == Caches().end()) return;
  it->second.names.Put(FoldUtf8(name), name, true);
  struct stat st;
  if (stat(hostDir.c_str(), &st) == 0) it->second.mtime = st.st_mtim;
  it->second.syncedAt = Now();
}

void NoteRemoved(const std::string& hostDir, const std::string& name) {
  auto it = Caches().find(hostDir);
  if (it == Caches().end()) return;
  it->second.names.Remove(FoldUtf8(name), name);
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
  ++cacheGeneration;
  Memo().valid = false;
}

void ForgetAllNameCaches() {
  Caches().clear();
  ++cacheGeneration;
  Memo().valid = false;  // drive folders may have changed too
}
void ResetFileState() { ForgetAllNameCaches(); }

}  // namespace emu::detail

namespace emu {

std::string HostPath(const char* winPath) {
  detail::ResolvedPath r = detail::Resolve(winPath);
  return r.error == ERROR_SUCCESS ? r.host : std::string();
}

}  // namespace emu
