// A loaded panel module: its library and every export the host calls.
#pragma once

#include <string>

#include "emuhost/core/module_loader.h"
#include "farapi/far_plugin.h"

struct ModuleExports {
  PFN_SetStartupInfo SetStartupInfo = nullptr;
  PFN_GetPluginInfo GetPluginInfo = nullptr;
  PFN_OpenPlugin OpenPlugin = nullptr;
  PFN_ClosePlugin ClosePlugin = nullptr;
  PFN_ExitFAR ExitFAR = nullptr;
  PFN_GetOpenPluginInfo GetOpenPluginInfo = nullptr;
  PFN_GetFindData GetFindData = nullptr;
  PFN_FreeFindData FreeFindData = nullptr;
  PFN_SetDirectory SetDirectory = nullptr;
  PFN_GetFiles GetFiles = nullptr;
  PFN_PutFiles PutFiles = nullptr;
  PFN_SetFindList SetFindList = nullptr;
  PFN_ProcessEvent ProcessEvent = nullptr;
  PFN_ProcessKey ProcessKey = nullptr;
  PFN_Configure Configure = nullptr;
};

struct LoadedModule {
  LibraryHandle library = nullptr;
  std::string path;  // full file name
  ModuleExports exports;
};

// Loads the module and looks up every export by its plain name. A module
// lacking one is refused: `error` reads "missing export: ProcessKey".
bool LoadModule(const std::string& path, LoadedModule& out, std::string& error);
void UnloadModule(LoadedModule& module);
