// Emptying and tidying: which entries of a recycle folder are stored items,
// the sweep, the tree removal that never follows a link, and the shell's
// own emptying.
#include "recycle/emptying.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "host/recycled_panel.h"
#include "recycle/code_pages.h"
#include "recycle/folder_table.h"
#include "recycle/index_layout.h"
#include "recycle/index_parser.h"
#include "recycle/index_rewrite.h"
#include "recycle/stored_name.h"
#include "settings/buffer_sizes.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "folder\name" into `out`; false when it does not fit.
bool JoinName(const char* folder, const char* name, char* out, size_t size) {
  const int n = std::snprintf(out, size, "%s\\%s", folder, name);
  return n > 0 && static_cast<size_t>(n) < size;
}

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Removes one entry found in a folder: a link as itself, a folder with its
// tree, a file. True when it is gone.
bool RemoveEntry(const char* path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(path) != FALSE
                                                   : DeleteFileA(path) != FALSE;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveTree(path);
  return DeleteFileA(path) != FALSE;
}

const char* LastComponent(const char* path) {
  const char* last = std::strrchr(path, '\\');
  return last ? last + 1 : path;
}

bool ExtensionHasBlank(const char* originalPath) {
  const OriginalPathParts parts = SplitOriginalPath(originalPath);
  return parts.Extension && std::strchr(parts.Extension, ' ') != nullptr;
}

}  // namespace

bool IsStoredNameShape(const char* name) {
  if (!name || (name[0] != 'D' && name[0] != 'd') || !IsAsciiLetter(name[1]) || !IsDigit(name[2]))
    return false;
  const char* p = name + 2;
  while (IsDigit(*p)) ++p;
  if (*p == '\0') return true;
  if (*p != '.') return false;
  return std::strchr(p + 1, '.') == nullptr;
}

bool HoldsIndex(const char* folderPath) {
  static const char* const kNames[] = {"INFO2", "INFO", "INFO2.bak", "INFO.bak"};
  char path[kPathTextSize + 16];
  for (const char* name : kNames)
    if (JoinName(folderPath, name, path, sizeof(path)) && Exists(path)) return true;
  return false;
}

std::string KeepKey(const char* name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (static_cast<unsigned char>(c) >= 0x80)
      c = static_cast<char>(0x80);
  }
  return key;
}

bool ReadKeepList(const sRecycled& bin, const char* folderPath, KeepList& keep) {
  keep.clear();
  if (bin.RecordSize < kShortRecordSize) return false;
  char indexPath[kPathTextSize + 16];
  if (!JoinName(folderPath, bin.UseInfo2 ? "INFO2" : "INFO", indexPath, sizeof(indexPath)))
    return false;
  FILE* f = OpenFileStream(indexPath, "rb");
  if (!f) {
    // No index: no record names anything. Any other failure leaves the
    // list unknown.
    return !Exists(indexPath) &&
           (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
  }
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long length = ok ? std::ftell(f) : -1;
  const long count = length < 0 ? 0 : IndexRecordCount(length, bin.RecordSize);
  const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(bin.RecordSize);
  std::unique_ptr<unsigned char[]> records(new (std::nothrow) unsigned char[bytes + 1]);
  ok = ok && length >= 0 && records &&
       (count == 0 || (std::fseek(f, kIndexHeaderSize, SEEK_SET) == 0 &&
                       std::fread(records.get(), 1, bytes, f) == bytes));
  std::fclose(f);
  if (!ok) return false;

  const bool fileApisAnsi = FileApisAnsi();
  keep.reserve(static_cast<size_t>(count) * 2);
  for (long i = 0; i < count; ++i) {
    const unsigned char* record = records.get() + static_cast<size_t>(i) * bin.RecordSize;
    char path[kRecordPathField];
    RecordPath(record, bin.RecordSize, path);
    if (!path[0]) continue;
    char stored[static_cast<size_t>(kPathTextSize) + kRecordPathField];
    for (int withExtension = 1; withExtension >= 0; --withExtension) {
      if (!withExtension && !ExtensionHasBlank(path)) break;
      if (BuildStoredName(folderPath, path, RecordNumber(record), withExtension != 0,
                          fileApisAnsi, stored, sizeof(stored)))
        keep.insert(KeepKey(LastComponent(stored)));
    }
  }
  return true;
}

namespace {

// An entry of a recycle folder with a stored name's shape.
struct StoredEntry {
  std::string name;
  DWORD attributes;
};

// The entries of the folder with a stored name's shape, in one scan; false
// when the folder could not be looked into.
bool ScanStoredItems(const char* folderPath, std::vector<StoredEntry>& out) {
  out.clear();
  char pattern[kPathTextSize + 16];
  if (!JoinName(folderPath, "d*.*", pattern, sizeof(pattern))) return false;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    if (IsStoredNameShape(fd.cFileName)) out.push_back({fd.cFileName, fd.dwFileAttributes});
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return true;
}

// Deletes the scanned entries that the keep list does not name.
void DeleteUnkept(const char* folderPath, const std::vector<StoredEntry>& entries,
                  const KeepList& keep) {
  for (const StoredEntry& e : entries) {
    if (!keep.empty() && keep.count(KeepKey(e.name.c_str()))) continue;
    char path[kPathTextSize + kShownNameSize + 2];
    if (JoinName(folderPath, e.name.c_str(), path, sizeof(path))) RemoveEntry(path, e.attributes);
  }
}

// The names one scan found, for the index rewrite.
class ScannedNames final : public SeenItems {
 public:
  explicit ScannedNames(const std::vector<StoredEntry>& entries) {
    names.reserve(entries.size());
    for (const StoredEntry& e : entries) names.insert(KeepKey(e.name.c_str()));
  }
  bool Seen(const char* storedName) const override {
    return names.count(KeepKey(LastComponent(storedName))) != 0;
  }

 private:
  KeepList names;
};

}  // namespace

bool SweepFolder(const char* folderPath, const KeepList& keep) {
  // A folder that is no recycle folder (a drive's root or a documents folder
  // put in the path list by mistake) holds no stored items.
  if (!HoldsIndex(folderPath)) return true;
  std::vector<StoredEntry> entries;
  ScanStoredItems(folderPath, entries);
  DeleteUnkept(folderPath, entries, keep);
  return true;
}

bool RemoveTree(const char* path) {
  char pattern[kPathTextSize + 8];
  if (!JoinName(path, "*.*", pattern, sizeof(pattern))) return false;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  bool ok = true;
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!std::strcmp(fd.cFileName, ".") || !std::strcmp(fd.cFileName, "..")) continue;
      char entry[kPathTextSize + kShownNameSize + 2];
      ok = JoinName(path, fd.cFileName, entry, sizeof(entry)) &&
           RemoveEntry(entry, fd.dwFileAttributes);
    } while (ok && FindNextFileA(h, &fd));
    FindClose(h);
  }
  return ok && RemoveDirectoryA(path) != FALSE;
}

bool EmptyByShell() {
  // The context menu interface, named here so that no import library is
  // needed for it.
  static const IID kContextMenuId = {0x000214E4, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  enum { kEmptyCommandOffset = 141, kFirstId = 1000, kLastId = 2000 };
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return false;
  LPITEMIDLIST bin = nullptr;
  bool ok = SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &bin)) && bin;
  IContextMenu* menu = nullptr;
  if (ok) {
    LPCITEMIDLIST items[1] = {bin};
    ok = SUCCEEDED(desktop->GetUIObjectOf(nullptr, 1, items, kContextMenuId, nullptr,
                                          reinterpret_cast<void**>(&menu))) &&
         menu;
  }
  if (ok) {
    HMENU popup = CreatePopupMenu();
    ok = popup && SUCCEEDED(menu->QueryContextMenu(popup, 0, kFirstId, kLastId, CMF_NORMAL));
    if (ok) {
      CMINVOKECOMMANDINFO command;
      std::memset(&command, 0, sizeof(command));
      command.cbSize = 36;
      command.fMask = CMIC_MASK_FLAG_NO_UI;
      command.lpVerb = MAKEINTRESOURCEA(kEmptyCommandOffset);
      command.nShow = SW_HIDE;
      ok = SUCCEEDED(menu->InvokeCommand(&command));
    }
    if (popup) DestroyMenu(popup);
  }
  if (menu) menu->Release();
  if (bin) CoTaskMemFree(bin);
  desktop->Release();
  return ok;
}

void EmptyByHand(sRecycled& bin, EmptyNotifyFn notify) {
  const KeepList nothing;
  for (int i = 0; i < Folders.Count; ++i) {
    SweepFolder(Folders.Paths[i], nothing);
    RewriteIndex(bin, Folders.Paths[i]);
  }
  if (notify) notify(nullptr, "", SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
}

void TidyBin(sRecycled& bin) {
  KeepList keep;
  std::vector<StoredEntry> entries;
  for (int i = 0; i < Folders.Count; ++i) {
    const char* folder = Folders.Paths[i];
    // One scan serves both the rewrite (a record whose item it saw needs no
    // lookup) and the sweep (which deletes only what it saw). A folder that
    // is no recycle folder is not scanned, and loses nothing.
    const bool scanned = HoldsIndex(folder) && ScanStoredItems(folder, entries);
    if (!scanned) entries.clear();
    const ScannedNames seen(entries);
    // Without an index read whole, which stored items its records name is
    // not known: they all stay.
    if (!RewriteIndex(bin, folder, scanned ? &seen : nullptr)) continue;
    if (!scanned || !ReadKeepList(bin, folder, keep)) continue;
    DeleteUnkept(folder, entries, keep);
  }
}
