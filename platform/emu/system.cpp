// The system's version, the shell library as a loadable module, and the
// shell library's version resource, all as the machine description says.
#include <cstring>
#include <strings.h>

#include "platform/emu/internal.h"

// The emulated shell provides SHEmptyRecycleBinA; referenced weakly so that
// the address is simply absent while no shell is linked in.
#pragma weak SHEmptyRecycleBinA

using namespace emu::detail;

namespace {

// Only its address is used. LoadLibraryA returns it, and GetProcAddress and FreeLibrary reject any
// other handle with ERROR_INVALID_HANDLE.
char shell32Module;  // its address is the module handle
constexpr DWORD kVersionBlockMagic = 0x53524556;  // "VERS"

// The buffer GetFileVersionInfoA fills. The magic lets VerQueryValueA refuse buffers that did not
// come from it, and its size is what GetFileVersionInfoSizeA reports.
struct VersionBlock {
  DWORD magic;
  DWORD size;
  VS_FIXEDFILEINFO fixed;
};

// Only the part after the last '\\', '/' or ':' is compared, without regard to case. For example,
// "C:\\WINDOWS\\SYSTEM\\Shell32.dll" leaves "Shell32.dll", which matches, and a bare "shell32"
// matches too. A null name never does.
bool IsShell32(LPCSTR name) {
  if (!name) return false;
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  return !strcasecmp(base, "shell32.dll") || !strcasecmp(base, "shell32");
}

// "4.72.3110.1" -> major, minor, build, revision.
void ParseVersion(const std::string& text, WORD parts[4]) {
  // Parts the text lacks stay 0: "4.72" gives 4, 72, 0, 0. Each part is cut to 16 bits.
  unsigned v[4] = {0, 0, 0, 0};
  std::sscanf(text.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]);
  for (int i = 0; i < 4; ++i) parts[i] = (WORD)v[i];
}

}  // namespace

extern "C" {

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  // A larger size is accepted, but only the base structure's fields are written.
  if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const emu::MachineSpec& desc = Machine().desc;
  info->dwMajorVersion = desc.majorVersion;
  info->dwMinorVersion = desc.minorVersion;
  info->dwBuildNumber = desc.buildNumber;
  info->dwPlatformId = desc.platformId;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return TRUE;
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
  Machine();
  // A null name is matched as the empty string, so a fault can fire before the name is checked.
  if (FaultFires(emu::Call::LoadLibrary, lpLibFileName ? lpLibFileName : "")) return nullptr;
  if (!IsShell32(lpLibFileName)) {
    SetError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return &shell32Module;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (hModule != &shell32Module) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Values up to 0xFFFF are treated as ordinals and never read as text. The entry is returned only
  // when the description says the shell has it and a shell with that symbol is linked in; every
  // other name gives ERROR_PROC_NOT_FOUND.
  if (lpProcName && (uintptr_t)lpProcName > 0xFFFF &&
      !std::strcmp(lpProcName, "SHEmptyRecycleBinA") &&
      Machine().desc.shell32HasEmptyRecycleBin && &SHEmptyRecycleBinA != nullptr)
    return (FARPROC)(void (*)())&SHEmptyRecycleBinA;
  SetError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

// No load count is kept, so every free of the shell module succeeds.
BOOL FreeLibrary(HMODULE hLibModule) {
  if (hLibModule != &shell32Module) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle) {
  // The handle is zeroed even when the call fails. An empty version text in the description means
  // the library has no version resource.
  if (lpdwHandle) *lpdwHandle = 0;
  if (FaultFires(emu::Call::GetFileVersionInfo, lptstrFilename ? lptstrFilename : ""))
    return 0;
  if (!IsShell32(lptstrFilename)) {
    SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return 0;
  }
  if (Machine().desc.shell32Version.empty()) {
    SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return 0;
  }
  return sizeof(VersionBlock);
}

// dwHandle plays no part in the result.
BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData) {
  if (FaultFires(emu::Call::GetFileVersionInfo, lptstrFilename ? lptstrFilename : ""))
    return FALSE;
  if (!IsShell32(lptstrFilename) || Machine().desc.shell32Version.empty()) {
    SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  if (!lpData || dwLen < sizeof(VersionBlock)) {
    SetError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  WORD v[4];
  ParseVersion(Machine().desc.shell32Version, v);
  VersionBlock block{};
  block.magic = kVersionBlockMagic;
  block.size = sizeof block;
  block.fixed.dwSignature = 0xFEEF04BD;
  block.fixed.dwStrucVersion = 0x00010000;
  // "4.72.3110.1" gives MS = 4 << 16 | 72 = 0x00040048 and LS = 3110 << 16 | 1.
  block.fixed.dwFileVersionMS = (DWORD)v[0] << 16 | v[1];
  block.fixed.dwFileVersionLS = (DWORD)v[2] << 16 | v[3];
  block.fixed.dwProductVersionMS = block.fixed.dwFileVersionMS;
  block.fixed.dwProductVersionLS = block.fixed.dwFileVersionLS;
  block.fixed.dwFileFlagsMask = 0x3F;
  block.fixed.dwFileOS = 0x00040004;  // VOS_NT_WINDOWS32
  block.fixed.dwFileType = 2;         // VFT_DLL
  std::memcpy(lpData, &block, sizeof block);
  return TRUE;
}

// Only the root block "\\" is answered. The pointer returned points into the caller's buffer, so
// it is valid only while that buffer lives.
BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen) {
  auto* block = static_cast<const VersionBlock*>(pBlock);
  if (!block || !lpSubBlock || !lplpBuffer || block->magic != kVersionBlockMagic) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (std::strcmp(lpSubBlock, "\\") != 0) {
    SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  *lplpBuffer = const_cast<VS_FIXEDFILEINFO*>(&block->fixed);
  if (puLen) *puLen = sizeof(VS_FIXEDFILEINFO);
  return TRUE;
}

}  // extern "C"
