// The last-error value and the mapping of POSIX errors onto Windows codes.
#include <cerrno>

#include "platform/emu/internal.h"

namespace {
// thread_local, so each thread has its own last error, starting at ERROR_SUCCESS.
thread_local DWORD lastError = ERROR_SUCCESS;
}

extern "C" DWORD GetLastError(void) { return lastError; }
extern "C" void SetLastError(DWORD code) { lastError = code; }

namespace emu::detail {

// Writes the same per-thread value that GetLastError reads.
void SetError(DWORD code) { lastError = code; }

// forFolder only changes ENOENT, to ERROR_PATH_NOT_FOUND. Any errno not listed becomes
// ERROR_GEN_FAILURE.
DWORD ErrorFromErrno(int err, bool forFolder) {
  switch (err) {
    case ENOENT: return forFolder ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_GEN_FAILURE;
    default: return ERROR_GEN_FAILURE;
  }
}

}  // namespace emu::detail
