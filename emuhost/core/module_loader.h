// The platform's dynamic loader, as the host needs it: open a module by file
// name, find an export by its plain name, close it; and where the host's own
// program lies.
#pragma once

#include <string>

using LibraryHandle = void*;

// Null on failure, with the loader's reason in `error`.
LibraryHandle OpenLibrary(const std::string& path, std::string& error);
void* FindExport(LibraryHandle library, const char* name);
void CloseLibrary(LibraryHandle library);

// The folder holding the running program, without a trailing separator.
std::string ProgramDirectory();
// File name of the module beside the host: "RecycleBin.so" or ".dll".
const char* DefaultModuleFileName();
// Makes a relative path absolute against the process's working directory.
std::string AbsolutePath(const std::string& path);
