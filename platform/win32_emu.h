// The Win32 subset that the module and the host call, declared for the POSIX
// emulation. Names, argument lists, constants and results follow the Windows
// API, so the same sources compile against <windows.h>. Everything here is
// implemented in platform/emu and shares one state per process (the machine,
// the current directory, the file-API code page, the registry, faults).
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#define WINAPI
#define CALLBACK
#define STDMETHODCALLTYPE

// BOOL is a plain int, so any nonzero value counts as true; test results against FALSE rather than
// comparing them with TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned int UINT;
typedef int32_t HRESULT;
// WCHAR is always a 16-bit UTF-16 unit, as on Windows, while wchar_t is 32 bits on most POSIX
// systems, so text for the W functions must be built as WCHAR arrays, not L"" literals.
typedef uint16_t WCHAR;
typedef char CHAR;
typedef void* HANDLE;
typedef void* HWND;
typedef void* HMENU;
typedef void* HICON;
typedef void* HMODULE;
typedef HMODULE HINSTANCE;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef LONG LSTATUS;
typedef DWORD REGSAM;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
// FARPROC takes no arguments, so a GetProcAddress result must be cast to the real function type
// before it is called.
typedef INT_PTR(WINAPI* FARPROC)();

// HKEY points to an incomplete type, so a key can only be passed around and never dereferenced.
struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
// MAX_PATH includes the terminating NUL, so cFileName holds at most 259 name characters.
#define MAX_PATH 260
// Converting -1 through intptr_t sets every bit on both 32- and 64-bit pointers, so this value is
// never equal to a null handle.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

// One 64-bit count split into two halves: value = dwHighDateTime * 2^32 + dwLowDateTime. For
// example, high 1 and low 0 give 4294967296, which is later than high 0 and low 0xFFFFFFFF.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

// cFileName receives only the final name component, never the searched path. The size is
// nFileSizeHigh * 2^32 + nFileSizeLow, so high 1 and low 5 mean 4294967301 bytes.
struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  // An 8.3 short name needs at most 8 + 1 + 3 characters plus a NUL, which is 13 of these 14
  // bytes.
  CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

// Callers set dwOSVersionInfoSize to sizeof(OSVERSIONINFOA) before calling GetVersionExA, which
// checks that field.
struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

// File attributes.
#define FILE_ATTRIBUTE_READONLY 0x00000001
// Attributes are bit flags combined with OR and tested with AND.
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
// All bits are set here, so test for this value before testing any flag; otherwise a failed lookup
// looks like a hidden, read-only directory.
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

// Drive types.
#define DRIVE_UNKNOWN 0
// DRIVE_NO_ROOT_DIR means the path given to GetDriveTypeA is not a valid root.
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// Platforms.
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

// Errors.
#define ERROR_SUCCESS 0L
// A failing file or module call leaves one of these codes for GetLastError, while the registry
// functions return them directly as a LONG.
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_FAULT 29L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
// RegQueryValueExA returns this when the buffer is too small and stores the needed byte count in
// *lpcbData.
#define ERROR_MORE_DATA 234L
#define ERROR_DIRECTORY 267L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_KEY_DELETED 1018L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L

// Registry.
#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002)
#define HKEY_USERS ((HKEY)(uintptr_t)0x80000003)
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
// The combined rights are unions of the single bits plus 0x20000. KEY_READ is 0x20000 | 0x1 | 0x8
// | 0x10 = 0x20019, and KEY_WRITE is 0x20000 | 0x2 | 0x4 = 0x20006.
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_OPTION_NON_VOLATILE 0
// These are the values RegCreateKeyExA writes through lpdwDisposition, telling a new key from an
// existing one.
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// Code pages.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001

// Shell.
#define FO_MOVE 0x0001
#define FO_COPY 0x0002
#define FO_DELETE 0x0003
#define FO_RENAME 0x0004
#define FOF_MULTIDESTFILES 0x0001
#define FOF_SILENT 0x0004
#define FOF_RENAMEONCOLLISION 0x0008
#define FOF_NOCONFIRMATION 0x0010
#define FOF_ALLOWUNDO 0x0040
#define FOF_FILESONLY 0x0080
#define FOF_SIMPLEPROGRESS 0x0100
#define FOF_NOCONFIRMMKDIR 0x0200
#define FOF_NOERRORUI 0x0400
typedef WORD FILEOP_FLAGS;

struct SHFILEOPSTRUCTA {
  HWND hwnd;
  UINT wFunc;
  // A single path still needs a second NUL after its own, because the list ends only at an empty
  // entry. pTo follows the same rule.
  LPCSTR pFrom;  // double-NUL-terminated list
  LPCSTR pTo;
  FILEOP_FLAGS fFlags;
  // SHFileOperationA returns 0 on success, and this field reports whether the user cancelled part
  // of the work.
  BOOL fAnyOperationsAborted;
  LPVOID hNameMappings;
  LPCSTR lpszProgressTitle;
};
typedef SHFILEOPSTRUCTA* LPSHFILEOPSTRUCTA;

#define SHERB_NOCONFIRMATION 0x00000001
#define SHERB_NOPROGRESSUI 0x00000002
#define SHERB_NOSOUND 0x00000004
// CSIDL_BITBUCKET names the Recycle Bin folder. The item list from SHGetSpecialFolderLocation is
// freed with CoTaskMemFree.
#define CSIDL_BITBUCKET 0x000a
#define CMF_NORMAL 0x00000000
#define CMIC_MASK_FLAG_NO_UI 0x00000400
#define SW_HIDE 0
// HRESULTs fail when negative. S_FALSE (1) counts as success, and E_FAIL (0x80004005) is negative
// as an int32_t, so FAILED is true for it.
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
// Only the low 16 bits of the ID survive, so 0x12345 becomes 0x2345.
#define MAKEINTRESOURCEA(i) ((LPSTR)(UINT_PTR)((WORD)(i)))

// 4 + 2 + 2 + 8 bytes give the 16-byte identifier.
struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
typedef GUID IID;
typedef const IID& REFIID;

// cb counts the whole item including cb itself, and abID really runs for cb - 2 bytes. A list ends
// with an item whose cb is 0.
struct SHITEMID {
  WORD cb;
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

struct CMINVOKECOMMANDINFO {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  DWORD dwHotKey;
  HANDLE hIcon;
};
typedef CMINVOKECOMMANDINFO* LPCMINVOKECOMMANDINFO;

// The least of the shell's object interfaces that emptying through the
// Recycle Bin's context menu needs.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};
// The emptying path runs the Recycle Bin item list through the desktop folder's GetUIObjectOf with
// IID_IContextMenu. It then fills a CreatePopupMenu menu with QueryContextMenu and calls
// InvokeCommand.
struct IShellFolder : IUnknown {
  virtual HRESULT GetUIObjectOf(HWND hwndOwner, UINT cidl,
                                LPCITEMIDLIST* apidl, REFIID riid,
                                UINT* rgfReserved, void** ppv) = 0;
};
struct IContextMenu : IUnknown {
  // A successful result carries the count of command IDs used, which are numbered from idCmdFirst.
  virtual HRESULT QueryContextMenu(HMENU hmenu, UINT indexMenu,
                                   UINT idCmdFirst, UINT idCmdLast,
                                   UINT uFlags) = 0;
  // lpVerb is either a verb string or MAKEINTRESOURCEA of an offset from idCmdFirst, and cbSize
  // must be sizeof(CMINVOKECOMMANDINFO).
  virtual HRESULT InvokeCommand(LPCMINVOKECOMMANDINFO pici) = 0;
};
extern "C" const IID IID_IContextMenu;
extern "C" const IID IID_IShellFolder;

extern "C" {

// Errors.
DWORD GetLastError(void);
// Read GetLastError right after the failing call, because a later call may overwrite the code.
void SetLastError(DWORD code);

// Files and folders. Paths are Windows paths in the file-API code page.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
// With bFailIfExists TRUE the copy fails if the target exists, and with FALSE it overwrites the
// target.
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName,
               BOOL bFailIfExists);
BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
// The UTF-16 forms, which Windows NT has; elsewhere they fail with
// ERROR_CALL_NOT_IMPLEMENTED, as on Windows 95/98.
BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPVOID lpSecurityAttributes);
DWORD GetFileAttributesW(LPCWSTR lpFileName);
BOOL DeleteFileA(LPCSTR lpFileName);
BOOL CreateDirectoryA(LPCSTR lpPathName, LPVOID lpSecurityAttributes);
BOOL RemoveDirectoryA(LPCSTR lpPathName);
DWORD GetFileAttributesA(LPCSTR lpFileName);
BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
// On success this returns the length without the NUL. If the buffer is too small it returns the
// size needed with the NUL, so for "C:\A" a buffer of 5 returns 4 and a buffer of 4 returns 5.
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
UINT GetDriveTypeA(LPCSTR lpRootPathName);
// The result is -1, 0 or 1, comparing the full 64-bit values.
LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime,
                          LPSYSTEMTIME lpSystemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime,
                          LPFILETIME lpFileTime);
void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);

// System and modules.
BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);
DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle);
BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen,
                         LPVOID lpData);
BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer,
                    UINT* puLen);

// Code pages.
void SetFileApisToOEM(void);
void SetFileApisToANSI(void);
BOOL AreFileApisANSI(void);
UINT GetACP(void);
UINT GetOEMCP(void);
BOOL CharToOemA(LPCSTR pSrc, LPSTR pDst);
BOOL OemToCharA(LPCSTR pSrc, LPSTR pDst);
// With cbMultiByte -1 the input runs through its NUL, which is counted. With cchWideChar 0 the
// call only returns the size needed.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
                        int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr,
                        int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                        LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar);

// Registry. Texts are ANSI.
LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions,
                   REGSAM samDesired, PHKEY phkResult);
LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                     DWORD dwOptions, REGSAM samDesired,
                     LPVOID lpSecurityAttributes, PHKEY phkResult,
                     LPDWORD lpdwDisposition);
LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved,
                    DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG RegCloseKey(HKEY hKey);
LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
// Enumerate from index 0 until ERROR_NO_MORE_ITEMS. cchName counts characters including the NUL.
LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);

// User services.
HMENU CreatePopupMenu(void);
BOOL DestroyMenu(HMENU hMenu);

// Shell. Texts are ANSI whatever the file-API mode.
int SHFileOperationA(LPSHFILEOPSTRUCTA lpFileOp);
HRESULT SHEmptyRecycleBinA(HWND hwnd, LPCSTR pszRootPath, DWORD dwFlags);
HRESULT SHGetDesktopFolder(IShellFolder** ppshf);
HRESULT SHGetSpecialFolderLocation(HWND hwnd, int csidl, LPITEMIDLIST* ppidl);
void CoTaskMemFree(LPVOID pv);

}  // extern "C"

// Opens a file stream on a Windows path, in the code page of the file calls,
// with the modes of fopen ("rb", "wb", "r+b", ...). On Windows this is the C
// runtime's fopen.
FILE* OpenFileStream(const char* path, const char* mode);
