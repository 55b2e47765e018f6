// The dynamic loader on Windows.
#include "emuhost/core/module_loader.h"

#include <windows.h>

LibraryHandle OpenLibrary(const std::string& path, std::string& error) {
  HMODULE library = LoadLibraryA(path.c_str());
  // The message carries the numeric code GetLastError reports for this failed load.
  if (!library) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
  return (LibraryHandle)library;
}

void* FindExport(LibraryHandle library, const char* name) {
  return (void*)GetProcAddress((HMODULE)library, name);
}

void CloseLibrary(LibraryHandle library) {
  if (library) FreeLibrary((HMODULE)library);
}

std::string ProgramDirectory() {
  char buffer[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  // A length equal to the buffer size means the name was cut short, so "." is returned instead.
  if (length == 0 || length >= sizeof buffer) return ".";
  std::string path(buffer, length);
  // Both separators are accepted, since the loader may report either.
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

const char* DefaultModuleFileName() { return "RecycleBin.dll"; }

std::string AbsolutePath(const std::string& path) {
  char buffer[MAX_PATH];
  DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  // When the buffer is too small GetFullPathNameA returns the size it needs, which is at least
  // sizeof buffer; the path is then returned unchanged.
  if (length == 0 || length >= sizeof buffer) return path;
  return std::string(buffer, length);
}
