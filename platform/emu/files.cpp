// Files and folders: copy, move, delete, create and remove folders,
// attributes, the current directory and drive types.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/emu/internal.h"

using namespace emu::detail;
using emu::Call;

namespace {

// Sets the last error and returns FALSE, so a failure path can be one return statement.
BOOL Fail(DWORD error) {
  SetError(error);
  return FALSE;
}

// A missing entry in an existing folder means the file was not found; a missing folder means the
// path was not found.
DWORD MissingError(const ResolvedPath& r) {
  return r.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// Two paths are joined with a newline, so a fault's path fragment can match either the source or
// the target.
std::string Subject(LPCSTR a, LPCSTR b = nullptr) {
  std::string s = a ? a : "";
  if (b) (s += '\n') += b;
  return s;
}

// With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole string is returned.
std::string BaseName(const std::string& host) { return host.substr(host.rfind('/') + 1); }
// With no '/', substr(0, npos) returns the whole string.
std::string DirName(const std::string& host) { return host.substr(0, host.rfind('/')); }

// Requires a '/' right after the prefix, so "/a/bc" is not inside "/a/b".
bool IsInside(const std::string& path, const std::string& folder) {
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
          path[folder.size()] == '/');
}

// Copies a regular file's content, last-write time and read-only state.
// Removes a half-written target. Sets the last error on failure.
bool CopyContent(const ResolvedPath& from, const std::string& to) {
  // The source is opened before the target, so a source that cannot be read leaves no target
  // behind.
  int in = open(from.host.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(ErrorFromErrno(errno));
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    int err = errno;
    close(in);
    return Fail(ErrorFromErrno(err));
  }
  static char buffer[1 << 16];
  bool ok = true;
  int err = 0;
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      err = errno;
      break;
    }
    if (n == 0) break;
    // Loops until the whole chunk is written, because write may accept only part of it.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buffer + done, n - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        ok = false;
        err = errno;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  if (ok) {
    // Applies the source's access and modification times to the copy.
    struct timespec times[2] = {from.st.st_atim, from.st.st_mtim};
    futimens(out, times);
    // A read-only source gives a read-only copy: 07555 strips every write bit, so 0644 would
    // become 0444 (this step runs only when the owner write bit is already off).
    if (!(from.st.st_mode & S_IWUSR)) fchmod(out, from.st.st_mode & 07555);
  }
  // A failing close counts as a copy failure unless an earlier error was already recorded.
  if (close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  close(in);
  if (!ok) {
    // Removes the partial target so that no half-copied file is left.
    unlink(to.c_str());
    return Fail(ErrorFromErrno(err));
  }
  return true;
}

// The wide file calls exist on Windows NT only.
bool WideCallsPresent() { return emu::Machine().platformId == VER_PLATFORM_WIN32_NT; }

// A UTF-16 path as UTF-8; false for a broken surrogate pair.
bool WideToUtf8(LPCWSTR wide, std::string& out) {
  out.clear();
  if (!wide) return false;
  std::u32string points;
  for (const WCHAR* p = wide; *p; ++p) {
    char32_t c = *p;
    if (c >= 0xD800 && c < 0xDC00) {
      if (p[1] < 0xDC00 || p[1] >= 0xE000) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (c >= 0xDC00 && c < 0xE000) {
      return false;
    }
    points.push_back(c);
  }
  out = ToUtf8(points);
  return true;
}

// Shared bodies of the A and W calls, defined further down.
BOOL MoveEntry(const ResolvedPath& from, const std::function<ResolvedPath()>& resolveTarget);
BOOL CreateEntry(const ResolvedPath& r);
DWORD AttributesOf(const ResolvedPath& r);

}  // namespace

namespace emu::detail {

// Anything that is not a folder reports ARCHIVE. READONLY means the owner lacks write permission.
DWORD AttributesFromStat(const struct stat& st) {
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

// Empty when the current directory no longer resolves to an existing entry.
std::string CurrentDirHost() {
  ResolvedPath r = ResolveUtf8(Machine().currentDir, false);
  return r.error == ERROR_SUCCESS && r.exists ? r.host : std::string();
}

}  // namespace emu::detail

extern "C" {

// The fault check comes before any path is resolved, so an injected fault wins over every real
// error.
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  if (FaultFires(Call::CopyFile, Subject(lpExistingFileName, lpNewFileName))) return FALSE;
  ResolvedPath from = Resolve(lpExistingFileName);
  if (from.error) return Fail(from.error);
  if (!from.exists) return Fail(MissingError(from));
  if (S_ISDIR(from.st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  ResolvedPath to = Resolve(lpNewFileName);
  if (to.error) return Fail(to.error);
  if (!to.parentExists) return Fail(ERROR_PATH_NOT_FOUND);
  if (to.exists) {
    if (bFailIfExists) return Fail(ERROR_FILE_EXISTS);
    // Overwriting a folder or a read-only file is denied.
    if (S_ISDIR(to.st.st_mode) || !(to.st.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
    // The same inode on the same device means the target is the source itself, for example under
    // another letter case. Copying would truncate the source, so the copy is refused.
    if (to.st.st_ino == from.st.st_ino && to.st.st_dev == from.st.st_dev)
      return Fail(ERROR_SHARING_VIOLATION);
  }
  if (!CopyContent(from, to.host)) return FALSE;
  NoteAdded(DirName(to.host), BaseName(to.host));
  return TRUE;
}

BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  if (FaultFires(Call::MoveFile, Subject(lpExistingFileName, lpNewFileName))) return FALSE;
  // The target is resolved only after the source has passed its checks.
  return MoveEntry(Resolve(lpExistingFileName), [&] { return Resolve(lpNewFileName); });
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  std::string from, to;
  // Unless the machine is NT, the W calls fail with ERROR_CALL_NOT_IMPLEMENTED before looking at
  // their arguments.
  if (!WideCallsPresent()) return Fail(ERROR_CALL_NOT_IMPLEMENTED);
  if (!WideToUtf8(lpExistingFileName, from) || !WideToUtf8(lpNewFileName, to))
    return Fail(ERROR_INVALID_NAME);
  // The fault subject uses the UTF-8 forms joined by a newline, as the A call's subject does.
  if (FaultFires(Call::MoveFile, from + '\n' + to)) return FALSE;
  return MoveEntry(ResolveUtf8(from, false), [&] { return ResolveUtf8(to, false); });
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPVOID) {
  std::string path;
  if (!WideCallsPresent()) return Fail(ERROR_CALL_NOT_IMPLEMENTED);
  if (!WideToUtf8(lpPathName, path)) return Fail(ERROR_INVALID_NAME);
  if (FaultFires(Call::CreateDirectory, path)) return FALSE;
  return CreateEntry(ResolveUtf8(path, false));
}

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  std::string path;
  if (!WideCallsPresent()) return SetError(ERROR_CALL_NOT_IMPLEMENTED), INVALID_FILE_ATTRIBUTES;
  if (!WideToUtf8(lpFileName, path)) return SetError(ERROR_INVALID_NAME), INVALID_FILE_ATTRIBUTES;
  return AttributesOf(ResolveUtf8(path, false));
}

}  // extern "C"

namespace {

// An empty components list means a drive root, which cannot be moved or be a move target.
BOOL MoveEntry(const ResolvedPath& from, const std::function<ResolvedPath()>& resolveTarget) {
  if (from.error) return Fail(from.error);
  if (!from.exists) return Fail(MissingError(from));
  if (from.components.empty()) return Fail(ERROR_ACCESS_DENIED);
  ResolvedPath to = resolveTarget();
  if (to.error) return Fail(to.error);
  if (!to.parentExists || to.components.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  std::string target = to.host;
  if (to.exists) {
    // An existing target with the source's inode in the same folder is the source under another
    // case. For example, "a.txt" to "A.TXT" is renamed to the requested spelling.
    bool sameEntry = to.st.st_ino == from.st.st_ino && to.st.st_dev == from.st.st_dev &&
                     to.HostParent() == from.HostParent();
    if (!sameEntry) return Fail(ERROR_ALREADY_EXISTS);
    target = to.HostParent() + "/" + to.requestedLast;  // a change of letter case
  }
  bool folder = S_ISDIR(from.st.st_mode);
  if (folder) {
    // A folder stays on its drive. MoveFileA allows a copy across drives,
    // and copying a folder as a file is a denied access (so measured under
    // Wine, which follows that road).
    if (from.drive != to.drive) return Fail(ERROR_ACCESS_DENIED);
    // A folder cannot move into its own subtree.
    if (IsInside(to.host, from.host) && to.host != from.host) return Fail(ERROR_ACCESS_DENIED);
    std::string cwd = CurrentDirHost();
    // A folder holding the current directory cannot be moved.
    if (!cwd.empty() && IsInside(cwd, from.host)) return Fail(ERROR_SHARING_VIOLATION);
  }
  if (rename(from.host.c_str(), target.c_str()) != 0) {
    // The copy-and-delete fallback applies only to files crossing file systems; any other rename
    // error maps straight to an error code.
    if (errno != EXDEV || folder) return Fail(ErrorFromErrno(errno, folder));
    // A file onto another file system: copy, then remove the original.
    if (!CopyContent(from, target)) return FALSE;
    if (unlink(from.host.c_str()) != 0) {
      DWORD error = ErrorFromErrno(errno);
      // If the original cannot be removed, the copy is removed instead, so the file does not end
      // up in both places.
      unlink(target.c_str());
      return Fail(error);
    }
  }
  // The old name is reported as removed and the new one as added. For a folder, ForgetTree is also
  // called on its old path.
  NoteRemoved(from.HostParent(), BaseName(from.host));
  if (folder) ForgetTree(from.host);
  NoteAdded(DirName(target), BaseName(target));
  return TRUE;
}

}  // namespace

extern "C" {

BOOL DeleteFileA(LPCSTR lpFileName) {
  if (FaultFires(Call::DeleteFile, Subject(lpFileName))) return FALSE;
  ResolvedPath r = Resolve(lpFileName);
  if (r.error) return Fail(r.error);
  if (!r.exists) return Fail(MissingError(r));
  // Folders and read-only files are denied, as on Windows.
  if (S_ISDIR(r.st.st_mode) || !(r.st.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
  if (unlink(r.host.c_str()) != 0) return Fail(ErrorFromErrno(errno));
  NoteRemoved(r.HostParent(), BaseName(r.host));
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPVOID lpSecurityAttributes) {
  if (FaultFires(Call::CreateDirectory, Subject(lpPathName))) return FALSE;
  return CreateEntry(Resolve(lpPathName));
}

}  // extern "C"

namespace {

// An existing entry is reported as ERROR_ALREADY_EXISTS even when its parent check would also
// fail, since that check comes first.
BOOL CreateEntry(const ResolvedPath& r) {
  if (r.error) return Fail(r.error);
  if (r.exists) return Fail(ERROR_ALREADY_EXISTS);
  if (!r.parentExists) return Fail(ERROR_PATH_NOT_FOUND);
  // forFolder is true, so ENOENT becomes ERROR_PATH_NOT_FOUND.
  if (mkdir(r.host.c_str(), 0777) != 0) return Fail(ErrorFromErrno(errno, true));
  NoteAdded(r.HostParent(), BaseName(r.host));
  return TRUE;
}

}  // namespace

extern "C" {

BOOL RemoveDirectoryA(LPCSTR lpPathName) {
  if (FaultFires(Call::RemoveDirectory, Subject(lpPathName))) return FALSE;
  ResolvedPath r = Resolve(lpPathName);
  if (r.error) return Fail(r.error);
  if (!r.exists) return Fail(MissingError(r));
  if (!S_ISDIR(r.st.st_mode)) return Fail(ERROR_DIRECTORY);
  // A drive root cannot be removed.
  if (r.components.empty()) return Fail(ERROR_ACCESS_DENIED);
  // A link to a folder goes itself, as a junction does on Windows; what it
  // points at stays.
  struct stat own;
  // r.st followed the link and showed a folder; lstat tells whether the entry itself is a link.
  if (lstat(r.host.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
    if (unlink(r.host.c_str()) != 0) return Fail(ErrorFromErrno(errno, true));
    NoteRemoved(r.HostParent(), BaseName(r.host));
    return TRUE;
  }
  std::string cwd = CurrentDirHost();
  // A folder that holds the current directory cannot be removed.
  if (!cwd.empty() && IsInside(cwd, r.host)) return Fail(ERROR_SHARING_VIOLATION);
  // rmdir may report a non-empty folder as EEXIST or ENOTEMPTY; both map to ERROR_DIR_NOT_EMPTY.
  if (rmdir(r.host.c_str()) != 0)
    return Fail(errno == EEXIST || errno == ENOTEMPTY ? ERROR_DIR_NOT_EMPTY
                                                      : ErrorFromErrno(errno, true));
  NoteRemoved(r.HostParent(), BaseName(r.host));
  ForgetTree(r.host);
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR lpFileName) { return AttributesOf(Resolve(lpFileName)); }

}  // extern "C"

namespace {

// Attributes come from the followed stat, plus REPARSE_POINT when the entry itself is a symbolic
// link.
DWORD AttributesOf(const ResolvedPath& r) {
  if (r.error) return SetError(r.error), INVALID_FILE_ATTRIBUTES;
  if (!r.exists) return SetError(MissingError(r)), INVALID_FILE_ATTRIBUTES;
  struct stat own;
  const bool link = lstat(r.host.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
  return AttributesFromStat(r.st) | (link ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
}

}  // namespace

extern "C" {

// Only the read-only attribute is kept (as the owner's write permission);
// folders ignore it, as they do on Windows for everything but the shell's
// own use.
BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
  ResolvedPath r = Resolve(lpFileName);
  if (r.error) return Fail(r.error);
  if (!r.exists) return Fail(MissingError(r));
  if (S_ISDIR(r.st.st_mode)) return TRUE;
  mode_t mode = r.st.st_mode & 07777;
  // Setting READONLY clears every write bit; clearing it adds back only the owner's bit, so 0644
  // becomes 0444 and then 0444 | 0200 = 0644.
  mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
  if (chmod(r.host.c_str(), mode) != 0) return Fail(ErrorFromErrno(errno));
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  const std::string& current = Machine().currentDir;
  if (FaultFires(Call::GetCurrentDirectory, current)) return 0;
  std::string text = Utf8ToCodePage(FileApiCodePage(), current);
  // When the buffer is too small or null, returns the size needed including the NUL. Otherwise
  // copies the text and returns its length without the NUL. For example, "C:\Ça" in CP1252 is 5
  // bytes and needs 6.
  if (nBufferLength < text.size() + 1 || !lpBuffer) return (DWORD)text.size() + 1;
  std::memcpy(lpBuffer, text.c_str(), text.size() + 1);
  return (DWORD)text.size();
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
  if (FaultFires(Call::SetCurrentDirectory, Subject(lpPathName))) return FALSE;
  ResolvedPath r = Resolve(lpPathName);
  if (r.error) return Fail(r.error);
  if (!r.exists) return Fail(MissingError(r));
  if (!S_ISDIR(r.st.st_mode)) return Fail(ERROR_DIRECTORY);
  // Windows keeps the text as given (made absolute), not the names on disk.
  std::string form = GivenForm(lpPathName);
  // An empty form fails with ERROR_PATH_NOT_FOUND.
  if (form.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  // Windows keeps room for a trailing backslash and the NUL.
  if (Utf8ToCodePage(FileApiCodePage(), form).size() + 2 > MAX_PATH)
    return Fail(ERROR_FILENAME_EXCED_RANGE);
  Machine().currentDir = form;
  return TRUE;
}

UINT GetDriveTypeA(LPCSTR lpRootPathName) {
  char letter;
  // A null argument means the drive of the current directory, taken from its first character.
  if (!lpRootPathName) {
    const std::string& cwd = Machine().currentDir;
    if (cwd.empty()) return DRIVE_NO_ROOT_DIR;
    letter = cwd[0];
  } else {
    size_t len = std::strlen(lpRootPathName);
    // Only "X:", "X:\" and "X:/" count as a root; anything longer gives DRIVE_NO_ROOT_DIR.
    bool root = len >= 2 && std::isalpha((unsigned char)lpRootPathName[0]) &&
                lpRootPathName[1] == ':' &&
                (len == 2 || (len == 3 && (lpRootPathName[2] == '\\' || lpRootPathName[2] == '/')));
    if (!root) return DRIVE_NO_ROOT_DIR;
    letter = lpRootPathName[0];
  }
  const emu::DriveSpec* d = FindDrive(letter);
  // The drive's type comes from the machine description; a letter with no drive gives
  // DRIVE_NO_ROOT_DIR.
  return d ? d->type : DRIVE_NO_ROOT_DIR;
}

}  // extern "C"
