// The one door to the operating system. On Windows it is the real API; on
// other systems it is this project's emulation (win32_emu.h), which offers the
// same names with the same behaviour over a machine folder.
#pragma once

#include <stdio.h>

#if defined(_WIN32)
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <winver.h>

// Opens a file stream on a Windows path, in the code page of the file calls.
inline FILE* OpenFileStream(const char* path, const char* mode) {
  return fopen(path, mode);
}
#else
#include "platform/win32_emu.h"
#endif
