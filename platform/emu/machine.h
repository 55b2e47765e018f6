// Control of the emulated machine: which machine folder the process runs on,
// how to describe and create one, how a Windows path maps onto the POSIX file
// system, and the fault injection used by tests. Only the host, the tools and
// the tests use this; the module sees nothing but the Win32 calls.
//
// A machine folder holds:
//   machine.ini   the machine's description (see MachineSpec, written by
//                 WriteMachine, read by OpenMachine)
//   registry.reg  HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE (and HKEY_USERS,
//                 HKEY_CLASSES_ROOT), REGEDIT4 text in the ANSI code page,
//                 every key as a section in stored order, written back whole
//                 after every change
//   drives/C/ ... one folder per drive letter unless the description points a
//                 letter elsewhere
//
// machine.ini: one "key=value" per line; blank lines and lines starting with
// '#' or ';' are ignored; unknown keys are ignored; a missing key keeps the
// MachineSpec default.
//   platform=1                       dwPlatformId (any number)
//   major=4  minor=10  build=1998    the system version (one key per line)
//   shell32.version=4.72.3110.1      "" = SHELL32.DLL has no version resource
//   shell32.SHEmptyRecycleBinA=1     0 = the library lacks that export
//   codepage.ansi=1252               1252, 1250..1258, 874, 932, 936, 949, 950
//   codepage.oem=437                 437, 850, 852, 866, ..., 932, 936
//   user.sid=S-1-5-21-...-1000
//   drive.C=fixed,drives/C           type (fixed, removable, cdrom, remote,
//                                    ramdisk or a number), then the folder,
//                                    relative to the machine folder or
//                                    absolute; one line per letter
// A machine without drive lines has no drives (WriteMachine writes C: fixed
// at drives/C when the desc lists none).
//
// Design notes. Names on disk are UTF-8; the file calls convert from the
// current file-API code page (ANSI or OEM). Every path component is looked up
// without regard to case: the path is first tried as given, and on a miss a
// per-folder cache of case-folded names (one readdir, kept per folder,
// updated by the emulation's own changes, revalidated through the folder's
// modification time) finds the entry, so a lookup costs about one stat().
// State is process-wide and not locked: the module runs on one thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace emu {

struct DriveSpec {
  char letter = 'C';          // 'A'..'Z'
  UINT type = DRIVE_FIXED;    // DRIVE_FIXED, DRIVE_REMOVABLE, DRIVE_CDROM, DRIVE_REMOTE
  std::string folder;         // relative to the machine folder, or absolute
};

struct MachineSpec {
  DWORD platformId = VER_PLATFORM_WIN32_WINDOWS;  // any value may be set
  DWORD majorVersion = 4;
  DWORD minorVersion = 10;
  DWORD buildNumber = 1998;
  // Version of SHELL32.DLL as "major.minor.build.revision" ("4.72.3110.1");
  // empty: the library has no version resource.
  std::string shell32Version = "4.72.3110.1";
  bool shell32HasEmptyRecycleBin = true;
  UINT ansiCodePage = 1252;
  UINT oemCodePage = 437;
  std::string userSid = "S-1-5-21-1004336348-1177238915-682003330-1000";
  std::vector<DriveSpec> drives;  // default: C: fixed at drives/C
};

// Creates (or overwrites the description of) a machine folder: machine.ini,
// an empty registry.reg unless one exists, and the drive folders. Profile
// list keys are the caller's business (through the registry calls).
bool WriteMachine(const std::string& dir, const MachineSpec& desc);

// Makes the process run on the machine in `dir`: reads its description and
// registry, resets the current directory to "C:\", the file calls to ANSI and
// clears every fault. Without a call, the first Win32 call opens the folder
// named by the environment variable RECYCLE_MACHINE.
// Every value of machine.ini and registry.reg is checked; a file that cannot
// be read, a malformed or out-of-range value, or a drive whose folder does
// not exist leaves no machine open, and MachineError() says which file and
// line and why ("machine.ini line 12: drive.E: drive type ...").
bool OpenMachine(const std::string& dir);
const std::string& MachineError();
// The checks of machine.ini alone, on its text (no drive folders consulted),
// and the text WriteMachine writes for a description: parsing it gives the
// same description again.
bool ParseMachineDescription(const std::string& text, MachineSpec& desc, std::string& error);
std::string MachineDescriptionText(const MachineSpec& desc);
// The registry from REGEDIT4 text in place of the current one (nothing is
// written); false with "registry.reg line N: reason" and an empty registry
// when the text is malformed. RegistryText() is the text the registry is
// saved as: parsing it gives the same registry again.
bool ParseRegistryText(const std::string& text, std::string& error);
std::string RegistryText();
const std::string& MachineDir();
const MachineSpec& Machine();

// The POSIX path that a Windows path (in the current file-API code page)
// names, with every existing component in its on-disk letter case. Empty when
// the path has no mapped drive.
std::string HostPath(const char* winPath);

// Converts between the machine's code pages and UTF-8 (names on disk).
std::string AnsiToUtf8(const std::string& s);
std::string OemToUtf8(const std::string& s);
std::string Utf8ToAnsi(const std::string& s);  // lossy characters become '?'
std::string Utf8ToOem(const std::string& s);

// Fault injection, in the spirit of a fault-injecting environment: a matching
// call fails with `error` (or, for writes, comes up short). `pathContains` is
// matched without regard to ASCII case against the text the call was given:
// the path for file calls (for CopyFile/MoveFile: source, '\n', target), the
// full key path ("HKEY_CURRENT_USER\Software\...\<subkey or value name>")
// for registry calls, the library name for LoadLibrary/GetFileVersionInfo,
// the first item of the list for ShellOperation (SHFileOperationA, which
// then deletes nothing and returns the fault's error).
// StreamRead/StreamWrite count every read or write that reaches the file (a
// stream opened while such a fault is pending is unbuffered, so that is every
// fread/fwrite); the failing calls share a budget of `shortBytes` bytes (-1:
// none) that still go through, like a disk that fills up.
enum class Call {
  FindFirstFile, CopyFile, MoveFile, DeleteFile, CreateDirectory,
  RemoveDirectory, SetCurrentDirectory, GetCurrentDirectory, OpenStream,
  StreamRead, StreamWrite, RegOpenKey, RegCreateKey, RegQueryValue,
  RegSetValue, RegEnumKey, RegDeleteKey, RegDeleteValue, LoadLibrary,
  GetFileVersionInfo, ShellOperation,
};
struct Fault {
  Call call;
  std::string pathContains;  // match on the call's path or key (empty: any)
  int skip = 0;              // let this many matching calls pass first
  int times = -1;            // fail this many matching calls (-1: all)
  DWORD error = ERROR_ACCESS_DENIED;
  long shortBytes = -1;      // StreamWrite/StreamRead: bytes let through
};
void InjectFault(const Fault& fault);
void ClearFaults();
// True when every injected fault with a limited number of failures has
// failed them all (a fault that never met its call is still waiting).
bool FaultsSpent();

// The emulated shell's side doors, for the demo machine builder and tests.
// The time the shell stamps on what it recycles: `utc` from now on, or the
// real clock again when null.
void SetShellClock(const FILETIME* utc);
// Does to one record of a recycle folder's index (a Windows path in ANSI, no
// trailing backslash) what the shell does when it purges an item: the first
// byte of the ANSI path becomes zero, the rest of the record stays, and the
// stored file or folder is deleted. Restoring does the same after moving the
// stored item back to its original path. False when no live record has that
// number or the item cannot be moved or deleted.
bool MarkRecordGone(const char* recycleFolder, int recordNumber);
bool RestoreRecord(const char* recycleFolder, int recordNumber);

}  // namespace emu
