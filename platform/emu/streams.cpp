// OpenFileStream: a stdio stream on a Windows path. The stream is built with
// fopencookie over a file descriptor so that injected faults can cut reads
// and writes short; a stream with a pending read or write fault is
// unbuffered, so that every fread/fwrite reaches the fault as one call.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/emu/internal.h"

using namespace emu::detail;

namespace {

// Per-stream state handed to fopencookie; the stream owns it from then on and CookieClose frees
// it. The path is kept as given to OpenFileStream, so faults are matched against the same text the
// open was.
struct Cookie {
  int fd;
  std::string path;  // the Windows path, matched by faults
};

// A firing StreamRead fault may shrink the request to `allowed` bytes. For example, a 4096-byte
// read with allowed 10 reads at most 10 bytes, so stdio sees a short read. An allowance of zero or
// less reports EIO with -1, which stdio turns into a read error. A read interrupted by a signal is
// retried.
ssize_t CookieRead(void* c, char* buf, size_t size) {
  auto* cookie = static_cast<Cookie*>(c);
  long allowed = (long)size;
  if (FaultFires(emu::Call::StreamRead, cookie->path, &allowed)) {
    if (allowed <= 0) {
      errno = EIO;
      return -1;
    }
    size = (size_t)allowed;
  }
  for (;;) {
    ssize_t n = read(cookie->fd, buf, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// write may take fewer bytes than asked, so the loop continues until `want` bytes are done. With a
// fault, only `allowed` bytes are written and ENOSPC is then reported. The result is the partial
// count if anything was written, so stdio sees a short write, and -1 if nothing was.
ssize_t CookieWrite(void* c, const char* buf, size_t size) {
  auto* cookie = static_cast<Cookie*>(c);
  long allowed = (long)size;
  bool faulted = FaultFires(emu::Call::StreamWrite, cookie->path, &allowed);
  size_t want = faulted ? (size_t)allowed : size;
  size_t done = 0;
  while (done < want) {
    ssize_t n = write(cookie->fd, buf + done, want - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(ErrorFromErrno(errno));
      return done ? (ssize_t)done : -1;
    }
    done += (size_t)n;
  }
  if (faulted) {
    errno = ENOSPC;
    return done ? (ssize_t)done : -1;
  }
  return (ssize_t)done;
}

// stdio passes the offset in and out; on success it is replaced by the new absolute position.
int CookieSeek(void* c, off64_t* offset, int whence) {
  auto* cookie = static_cast<Cookie*>(c);
  off64_t result = lseek64(cookie->fd, *offset, whence);
  if (result < 0) return -1;
  *offset = result;
  return 0;
}

// fclose ends here: the descriptor is closed and the cookie freed together, and close's result
// becomes fclose's.
int CookieClose(void* c) {
  auto* cookie = static_cast<Cookie*>(c);
  int rc = close(cookie->fd);
  delete cookie;
  return rc;
}

}  // namespace

// The checks run in a fixed order and give Windows errors. Bad arguments come first, then an
// injected open fault, then the mode, then path resolution, then the state of the target. Only
// then is the host file opened.
FILE* OpenFileStream(const char* path, const char* mode) {
  if (!path || !mode || !*mode) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (FaultFires(emu::Call::OpenStream, path)) return nullptr;
  bool plus = std::strchr(mode, '+') != nullptr;
  bool exclusive = std::strchr(mode, 'x') != nullptr;
  int flags = O_CLOEXEC;
  switch (mode[0]) {
    case 'r': flags |= plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: SetError(ERROR_INVALID_PARAMETER); return nullptr;
  }
  if (exclusive) flags |= O_EXCL;
  ResolvedPath r = Resolve(path);
  if (r.error) {
    SetError(r.error);
    return nullptr;
  }
  // A missing file that the mode does not create: "r" in an existing folder gives
  // ERROR_FILE_NOT_FOUND, and in a missing folder ERROR_PATH_NOT_FOUND.
  if (!r.exists && !(flags & O_CREAT)) {
    SetError(r.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  if (!r.exists && !r.parentExists) {
    SetError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  if (r.exists && S_ISDIR(r.st.st_mode)) {
    SetError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (r.exists && (flags & (O_WRONLY | O_RDWR)) && !(r.st.st_mode & S_IWUSR)) {
    SetError(ERROR_ACCESS_DENIED);  // read-only, whoever runs the emulation
    return nullptr;
  }
  if (r.exists && exclusive) {
    SetError(ERROR_FILE_EXISTS);
    return nullptr;
  }
  int fd = open(r.host.c_str(), flags, 0666);
  if (fd < 0) {
    SetError(ErrorFromErrno(errno));
    return nullptr;
  }
  // Only a file this call created is recorded, under its host folder, with the name after the last
  // '/'.
  if (!r.exists) NoteAdded(r.HostParent(), r.host.substr(r.host.rfind('/') + 1));
  auto* cookie = new Cookie{fd, path};
  cookie_io_functions_t io{CookieRead, CookieWrite, CookieSeek, CookieClose};
  // fopencookie takes the stdio mode; 'x' is already applied to the descriptor.
  std::string stdioMode;
  // For example, "wxb" becomes "wb". Text mode has no meaning here, so 't' is dropped too.
  for (const char* m = mode; *m; ++m)
    if (*m != 'x' && *m != 't') stdioMode += *m;
  FILE* f = fopencookie(cookie, stdioMode.c_str(), io);
  // fopencookie did not take ownership, so the descriptor and cookie are released here.
  if (!f) {
    close(fd);
    delete cookie;
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (FaultPending(emu::Call::StreamWrite, path) || FaultPending(emu::Call::StreamRead, path))
    setvbuf(f, nullptr, _IONBF, 0);
  return f;
}
