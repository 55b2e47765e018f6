/*
 * Loads a panel module's library and binds each export the host calls into its ModuleExports
 * table, refusing the module when any of them is missing. LoadModule resets the record, opens the
 * library through the platform loader, tries every binding, and only when all succeed stores the
 * handle and the absolute path. UnloadModule closes the library and resets the record, so a
 * LoadedModule is either fully bound or empty.
 */
#include "emuhost/core/module.h"

namespace {

template <typename Function>
bool Bind(LibraryHandle library, const char* name, Function& slot, std::string& error) {
  slot = reinterpret_cast<Function>(FindExport(library, name));
  if (slot) return true;
  // Only the first missing export is reported: later misses find `error` already set. Every Bind
  // still runs, because `&=` does not stop early, and a missed slot is left null.
  if (error.empty()) error = std::string("missing export: ") + name;
  return false;
}

}  // namespace

bool LoadModule(const std::string& path, LoadedModule& out, std::string& error) {
  // Both are reset first, so a failed load leaves no stale pointers and Bind's empty-error test
  // starts clean.
  out = LoadedModule();
  error.clear();
  LibraryHandle library = OpenLibrary(path, error);
  if (!library) return false;

  ModuleExports& e = out.exports;
  bool complete = true;
  complete &= Bind(library, "SetStartupInfo", e.SetStartupInfo, error);
  complete &= Bind(library, "GetPluginInfo", e.GetPluginInfo, error);
  complete &= Bind(library, "OpenPlugin", e.OpenPlugin, error);
  complete &= Bind(library, "ClosePlugin", e.ClosePlugin, error);
  complete &= Bind(library, "ExitFAR", e.ExitFAR, error);
  complete &= Bind(library, "GetOpenPluginInfo", e.GetOpenPluginInfo, error);
  complete &= Bind(library, "GetFindData", e.GetFindData, error);
  complete &= Bind(library, "FreeFindData", e.FreeFindData, error);
  complete &= Bind(library, "SetDirectory", e.SetDirectory, error);
  complete &= Bind(library, "GetFiles", e.GetFiles, error);
  complete &= Bind(library, "PutFiles", e.PutFiles, error);
  complete &= Bind(library, "SetFindList", e.SetFindList, error);
  complete &= Bind(library, "ProcessEvent", e.ProcessEvent, error);
  complete &= Bind(library, "ProcessKey", e.ProcessKey, error);
  complete &= Bind(library, "Configure", e.Configure, error);
  if (!complete) {
    CloseLibrary(library);
    // Reset again so that no pointer bound before the failure outlives the closed library.
    out = LoadedModule();
    return false;
  }
  out.library = library;
  out.path = AbsolutePath(path);
  return true;
}

void UnloadModule(LoadedModule& module) {
  // CloseLibrary does nothing for a null handle, so unloading an empty record is allowed.
  CloseLibrary(module.library);
  module = LoadedModule();
}
