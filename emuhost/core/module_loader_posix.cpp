// The dynamic loader on POSIX systems.
#include "emuhost/core/module_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

LibraryHandle OpenLibrary(const std::string& path, std::string& error) {
  // A bare file name would make dlopen search the library path.
  std::string name = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes an unresolvable symbol fail here rather than at its first call; RTLD_LOCAL
  // keeps the module's symbols out of later lookups.
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    error = reason ? reason : "cannot load " + path;
  }
  return library;
}

void* FindExport(LibraryHandle library, const char* name) { return dlsym(library, name); }

void CloseLibrary(LibraryHandle library) {
  if (library) dlclose(library);
}

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  // readlink writes no terminator, so the returned length sizes the string; a failure gives ".".
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return ".";
  std::string path(buffer, (size_t)length);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

const char* DefaultModuleFileName() { return "RecycleBin.so"; }

std::string AbsolutePath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  // realpath fails when the path does not exist; the path is then returned as given.
  if (!resolved) return path;
  std::string out(resolved);
  free(resolved);
  return out;
}
