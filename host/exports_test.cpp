// The built module, loaded as the host loads it, exports every entry point
// under its plain name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExportTable, EveryEntryPointUnderItsPlainName) {
  const std::string module = std::string(RB_BINARY_DIR) + "/RecycleBin.so";
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  const char* const names[] = {
      "SetStartupInfo", "GetPluginInfo", "OpenPlugin",   "ClosePlugin",
      "ExitFAR",        "GetOpenPluginInfo", "GetFindData", "FreeFindData",
      "SetDirectory",   "GetFiles",      "PutFiles",     "SetFindList",
      "ProcessEvent",   "ProcessKey",    "Configure",    "OSInfoRecPath",
      "OSInfoRecPath_", "ReadData",      "CreateData",   "SaveData",
      "RestoreData",
      // The value form of RestoreData keeps its C++ name.
      "_Z11RestoreDataP6HKEY__PKcS2_",
  };
  for (const char* name : names) EXPECT_NE(dlsym(handle, name), nullptr) << name;
  dlclose(handle);
}

}  // namespace
