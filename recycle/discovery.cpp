// Recycle folder discovery. Windows 95/98 and Win32s keep one RECYCLED
// folder per drive; NT keeps RECYCLED (FAT) or RECYCLER (NTFS) with one
// subfolder per user, named by the user's security identifier, which we take
// from the machine's profile list.
#include "recycle/discovery.h"

#include <cstdio>
#include <string>

#include "recycle/path_list.h"
#include "settings/debug_log.h"

const char kProfileListKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

namespace {

// One candidate path: drive root, folder name, backslash, profile name and
// the ";" that may follow. A candidate that does not fit is not tested.
enum { kCandidateSize = 256, kSubkeyNameSize = 256 };

DWORD PlatformId() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = 148;
  if (!GetVersionExA(&version)) return static_cast<DWORD>(-1);
  return version.dwPlatformId;
}

// Any entry of that exact name counts, folder or file.
bool PathExists(const char* path) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(path, &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

bool IsFixedDrive(const char* root) { return GetDriveTypeA(root) == DRIVE_FIXED; }

// Formats "<a><b><c>" into a candidate buffer; false when it does not fit.
bool Candidate(char (&buffer)[kCandidateSize], const char* a, const char* b,
               const char* c = "") {
  int n = std::snprintf(buffer, sizeof(buffer), "%s%s%s", a, b, c);
  return n >= 0 && static_cast<size_t>(n) < sizeof(buffer);
}

// Calls `each` with every subkey name of the profile list; nothing when the
// key cannot be opened. Ends at the first enumeration call that fails.
template <typename Each>
void ForEachProfile(Each each) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProfileListKey, 0,
                    KEY_ENUMERATE_SUB_KEYS, &key) != ERROR_SUCCESS)
    return;
  char name[kSubkeyNameSize];
  for (DWORD index = 0;; ++index) {
    name[0] = '\0';
    if (RegEnumKeyA(key, index, name, kSubkeyNameSize - 1) != ERROR_SUCCESS) break;
    name[kSubkeyNameSize - 1] = '\0';
    each(name);
  }
  RegCloseKey(key);
}

const char* PlatformName(DWORD platform) {
  switch (platform) {
    case VER_PLATFORM_WIN32s: return "Win32s";
    case VER_PLATFORM_WIN32_WINDOWS: return "Win95";
    case VER_PLATFORM_WIN32_NT: return "WinNT";
    default: return nullptr;
  }
}

// NT: the drive's own folder (RECYCLED before RECYCLER) and the users'
// subfolders of it.
void DiscoverNtDrive(const char* root, std::string& list, DebugLog& log) {
  LogLine(log, "Analized: ", root);
  char folder[kCandidateSize];
  if (Candidate(folder, root, "RECYCLED") && PathExists(folder)) {
    list += folder;
    list += ";";
    LogLine(log, "FoundNT RecycleD: ", folder);
  } else if (Candidate(folder, root, "RECYCLER") && PathExists(folder)) {
    list += folder;
    list += ";";
    LogLine(log, "FoundNT RecycleR: ", folder);
  } else {
    LogLine(log, "FoundNT No Recycle Here  ");
    return;
  }
  ForEachProfile([&](const char* profile) {
    LogLine(log, "FoundNT In Registry: ", profile);
    char user[kCandidateSize];
    if (!Candidate(user, folder, "\\", profile) || !PathExists(user)) return;
    std::string entry = std::string(user) + ";";
    list += entry;
    LogLine(log, "FoundNT In Registry And Disk: ", entry.c_str());
  });
}

}  // namespace

void DiscoverRecyclePaths(char* out, size_t outSize, bool debug) {
  DebugLog log;
  if (debug) OpenDebugLog(log);
  DWORD platform = PlatformId();
  std::string list;

  LogText(log, "Version: ");
  if (const char* name = PlatformName(platform)) LogLine(log, name);

  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const char root[] = {letter, ':', '\\', '\0'};
    LogLine(log, "Drive: ", root);
    if (!IsFixedDrive(root)) continue;
    char path[kCandidateSize];
    switch (platform) {
      case VER_PLATFORM_WIN32s:
        if (Candidate(path, root, "RECYCLED") && PathExists(path)) {
          list += path;
          list += ";";
        }
        break;
      case VER_PLATFORM_WIN32_WINDOWS:
        LogLine(log, "Analized: ", root);
        if (Candidate(path, root, "RECYCLED") && PathExists(path)) {
          list += path;
          list += ";";
          LogLine(log, "Found: ", (std::string(path) + ";").c_str());
        }
        break;
      case VER_PLATFORM_WIN32_NT:
        DiscoverNtDrive(root, list, log);
        break;
      default:  // an unknown system: nothing is looked for
        break;
    }
  }

  if (out && outSize > 0) CopyWholeEntries(out, outSize, list.c_str());
  LogLine(log, "");
  LogLine(log, "FoundNT RecycleR: ", out && outSize > 0 ? out : "");
  CloseDebugLog(log);
}

void DiscoverRecyclePathsSilent(char* out, size_t outSize) {
  DWORD platform = PlatformId();
  std::string list;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const char root[] = {letter, ':', '\\', '\0'};
    if (!IsFixedDrive(root)) continue;
    char path[kCandidateSize];
    if (platform == VER_PLATFORM_WIN32s || platform == VER_PLATFORM_WIN32_WINDOWS) {
      if (Candidate(path, root, "RECYCLED") && PathExists(path)) {
        list += path;
        list += ";";
      }
    } else if (platform == VER_PLATFORM_WIN32_NT) {
      // RECYCLER first here; only C:'s own folder leads the list, and on the
      // other drives only a RECYCLED folder is listed.
      char recycler[kCandidateSize], recycled[kCandidateSize];
      bool recyclerOk = Candidate(recycler, root, "RECYCLER");
      bool recycledOk = Candidate(recycled, root, "RECYCLED");
      bool hasRecycler = recyclerOk && PathExists(recycler);
      bool hasRecycled = !hasRecycler && recycledOk && PathExists(recycled);
      if (letter == 'C') {
        if (hasRecycler) list += recycler;
        else if (hasRecycled) list += recycled;
      } else if (hasRecycled) {
        list += ";";
        list += recycled;
      }
      const char* base = hasRecycler ? "RECYCLER\\" : "RECYCLED\\";
      ForEachProfile([&](const char* profile) {
        char user[kCandidateSize];
        if (Candidate(user, root, base, profile) && PathExists(user)) {
          list += ";";
          list += user;
        }
      });
    }
  }
  if (out && outSize > 0) CopyWholeEntries(out, outSize, list.c_str());
}
