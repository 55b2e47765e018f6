// Moving restored items into place.
#include "panel/restore_moves.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "farapi/far_plugin.h"
#include "host/far_services.h"
#include "panel/command_helpers.h"

namespace {

enum {
  kMsgOverwriteAll = 3,
  kMsgSkip = 10,
  kMsgSkipAll = 11,
  kMsgOverwrite = 12,
  kMsgFileExists = 42,
  kMsgAlreadyExists = 43,
};

// `a` + "\" + `b` into `out` when it fits kTreePathMax characters.
bool JoinPath(const char* a, const char* b, char* out) {
  const int n = std::snprintf(out, kTreePathMax + 1, "%s\\%s", a, b);
  return n >= 0 && n <= kTreePathMax;
}

}  // namespace

bool TargetExists(const char* path) {
  // Asked of the name itself rather than through a search: a search would
  // take a '?' or '*' in the name (a character the code page lacks becomes
  // '?') as a pattern and find some other file, and it reads the folder
  // where the name alone is asked for.
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool CreatePathFolders(const char* path) {
  const size_t n = std::strlen(path);
  if (n > kTreePathMax) return false;
  const char* last = std::strrchr(path, '\\');
  if (!last) return true;
  // The prefixes end just before each backslash up to the last one.
  int prefixes = 0;
  for (const char* p = path; p <= last; ++p)
    if (*p == '\\') ++prefixes;
  if (prefixes > kMaxPathPrefixes) return false;
  char prefix[kTreePathMax + 1];
  const size_t end = static_cast<size_t>(last - path);
  std::memcpy(prefix, path, end);
  prefix[end] = '\0';
  bool first = true;
  for (size_t i = 0; i <= end; ++i) {
    if (i < end && prefix[i] != '\\') continue;
    if (first) {  // the drive, such as C:
      first = false;
      continue;
    }
    const char saved = prefix[i];
    prefix[i] = '\0';
    if (i > 0) CreateDirectoryA(prefix, nullptr);
    prefix[i] = saved;
  }
  return true;
}

OverwriteAnswer AskOverwrite(const char* path) {
  const char* items[] = {GetMsg(kMsgFileExists), GetMsg(kMsgAlreadyExists), path,
                         GetMsg(kMsgOverwrite),  GetMsg(kMsgOverwriteAll),  GetMsg(kMsgSkip),
                         GetMsg(kMsgSkipAll),    GetMsg(kMsgCancel)};
  switch (ShowMessage(FMSG_WARNING, items, 8, 5)) {
    case 0: return kOverwrite;
    case 1: return kOverwriteAll;
    case 2: return kSkip;
    case 3: return kSkipAll;
    default: return kCancelCommand;
  }
}

bool ReplaceExisting(const char* source, const char* target) {
  const DWORD attributes = GetFileAttributesA(target);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
    SetLastError(attributes & FILE_ATTRIBUTE_DIRECTORY ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED);
    return false;
  }
  // A free name beside the target for the existing file.
  char aside[kTreePathMax + 1];
  bool found = false;
  for (int k = 0; k < 100 && !found; ++k) {
    const int n = std::snprintf(aside, sizeof aside, "%s.rb~%d", target, k);
    if (n < 0 || n > kTreePathMax) break;
    found = !TargetExists(aside);
  }
  if (!found) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  if (!MoveFileA(target, aside)) return false;
  if (MoveFileA(source, target)) {
    DeleteFileA(aside);
    return true;
  }
  const DWORD error = GetLastError();
  MoveFileA(aside, target);
  SetLastError(error);
  return false;
}

bool MoveTree(const char* target, const char* source, bool& overwriteAll, bool& skipAll) {
  // The names are taken first: the folder changes as its items leave.
  char pattern[kTreePathMax + 1];
  if (!JoinPath(source, "*.*", pattern)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    ShowMoveFailure();
    return true;
  }
  struct Item {
    std::string name;
    bool folder;
  };
  std::vector<Item> items;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (std::strcmp(fd.cFileName, ".") == 0 || std::strcmp(fd.cFileName, "..") == 0) continue;
      items.push_back({fd.cFileName, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }

  for (const Item& item : items) {
    char from[kTreePathMax + 1], to[kTreePathMax + 1];
    if (!JoinPath(source, item.name.c_str(), from) || !JoinPath(target, item.name.c_str(), to)) {
      // Refused whole: nothing is cut and then moved. It stays in the bin.
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      ShowMoveFailure();
      continue;
    }
    if (item.folder) {
      CreatePathFolders(to);
      if (!MoveTree(to, from, overwriteAll, skipAll)) return false;
      continue;
    }
    if (!TargetExists(to)) {
      CreatePathFolders(to);
      if (!MoveFileA(from, to)) ShowMoveFailure();
      continue;
    }
    if (skipAll) continue;
    if (!overwriteAll) {
      const OverwriteAnswer answer = AskOverwrite(to);
      if (answer == kCancelCommand) return false;
      if (answer == kSkip) continue;
      if (answer == kSkipAll) {
        skipAll = true;
        continue;
      }
      if (answer == kOverwriteAll) overwriteAll = true;
    }
    ReplaceExisting(from, to);
  }
  RemoveDirectoryA(source);
  return true;
}
