// Shared state and helpers of the emulation's own files. Not for the module,
// the host or the tools: they use win32.h and machine.h.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/emu/machine.h"

namespace emu::detail {

// The process-wide state of the emulated machine.
struct State {
  bool open = false;         // a machine folder was opened
  std::string dir;           // the machine folder
  MachineSpec desc;          // its description (drives empty: no drives)
  std::string currentDir;    // Windows form in UTF-8 in the case it was
                             // given, e.g. "C:\RECYCLED\dc5"
  bool fileApisAnsi = true;  // file calls take ANSI (true) or OEM text
  std::string error;         // why the last OpenMachine failed
};

// Opens the machine named by RECYCLE_MACHINE at the first call, once.
State& Machine();
// Reads the machine folder's registry.reg after the machine folder changes
// (no folder: an empty registry). False with "registry.reg line N: reason"
// in `error` when the file cannot be read or holds anything malformed; the
// registry is then empty.
bool LoadRegistry(std::string& error);
void ResetFileState();  // name caches, find handles

// The POSIX folder of a drive letter ('A'..'Z'), empty when unmapped.
std::string DriveFolder(char letter);
const DriveSpec* FindDrive(char letter);

// ---- Code pages (codepages.cpp) -------------------------------------------
UINT FileApiCodePage();  // the ANSI or OEM code page, as the mode says
UINT ResolveCodePage(UINT cp);  // CP_ACP/CP_OEMCP -> the machine's number
bool IsKnownCodePage(UINT cp);
// Decodes text of a code page into code points; false on invalid bytes.
bool Decode(UINT cp, std::string_view in, std::u32string& out);
// Encodes code points; unrepresentable ones become `defaultChar` and set
// *usedDefault. False when the code page is unknown.
bool Encode(UINT cp, std::u32string_view in, std::string& out,
            char defaultChar, bool* usedDefault);
std::string ToUtf8(std::u32string_view in);
bool FromUtf8(std::string_view in, std::u32string& out);
// Code-page text <-> UTF-8; ASCII passes through without conversion.
bool CodePageToUtf8(UINT cp, std::string_view in, std::string& out);
std::string Utf8ToCodePage(UINT cp, std::string_view in, bool* lossy = nullptr);
// Case folding of UTF-8 text (ASCII, Latin-1, Latin Extended-A, Greek,
// Cyrillic, full-width Latin), for comparing names without regard to case.
std::string FoldUtf8(std::string_view in);
char32_t FoldChar(char32_t c);

// ---- Paths (paths.cpp) ----------------------------------------------------
struct ResolvedPath {
  DWORD error = ERROR_SUCCESS;  // why the path could not be mapped
  char drive = 0;               // 'A'..'Z'
  std::string driveRoot;        // POSIX folder of the drive
  std::vector<std::string> components;  // UTF-8, on-disk case where found
  std::string requestedLast;    // the last component as the caller wrote it
  std::string pattern;          // wildcardsInLast: the last component when it
                                // holds '*' or '?' (not in `components`;
                                // `host` is then the folder to list)
  std::string host;             // POSIX path of the whole
  bool exists = false;          // the whole exists (st is filled)
  bool parentExists = false;    // every component but the last exists
  struct stat st {};
  std::string HostParent() const;
  std::string WindowsForm() const;  // "C:\A\B" in UTF-8
  void Clear();  // empty again, keeping the storage
};
// Maps a Windows path in the file-API code page. `wildcardsInLast` lets '*'
// and '?' stand in the last component (the caller lists the parent).
ResolvedPath Resolve(const char* winPath, bool wildcardsInLast = false);
// Same into `out`, whose storage is reused (for lookups made in a row).
void Resolve(const char* winPath, bool wildcardsInLast, ResolvedPath& out);
// Same for a path already in UTF-8.
ResolvedPath ResolveUtf8(std::string_view winPath, bool wildcardsInLast);
void ResolveUtf8(std::string_view winPath, bool wildcardsInLast, ResolvedPath& out);
// A path in the file-API code page as the caller wrote it, made absolute and
// normalised ("." and ".." resolved, backslashes, no trailing backslash but
// for a root): "C:\a\b" in UTF-8, letter case untouched. Empty when refused.
std::string GivenForm(const char* winPath);

// Name cache bookkeeping after the emulation's own changes.
void NoteAdded(const std::string& hostDir, const std::string& name);
void NoteRemoved(const std::string& hostDir, const std::string& name);
void ForgetTree(const std::string& hostDir);  // a folder moved or vanished
void ForgetAllNameCaches();

// Windows attributes of a directory entry.
DWORD AttributesFromStat(const struct stat& st);
// The POSIX path of the current directory ("" when it vanished).
std::string CurrentDirHost();

// ---- Errors and faults ----------------------------------------------------
void SetError(DWORD code);
DWORD ErrorFromErrno(int err, bool forFolder = false);
// True when a fault of `call` fires for a call on `subject` (matched without
// regard to ASCII case); sets the last error. For stream faults `bytes` holds
// the bytes asked for and receives those the fault lets through, taken from
// the fault's budget (shortBytes, shared by its failing calls).
bool FaultFires(Call call, std::string_view subject, long* bytes = nullptr);
// True when some fault of `call` could still fire on `subject`.
bool FaultPending(Call call, std::string_view subject);

// ---- Times ----------------------------------------------------------------
FILETIME FileTimeFromTimespec(const struct timespec& ts);

}  // namespace emu::detail
