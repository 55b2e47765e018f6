// The export table: every entry point under its plain name in the built
// module, and the checks every export makes of its arguments.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/exports.h"
#include "tests/test_bin.h"
#include "tests/module_support.h"
#include "tests/fake_host.h"
#include "tests/test_machine.h"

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

// A null handle or pointer, or INVALID_HANDLE_VALUE for a panel handle, gets
// each export's "nothing done" result and touches nothing.
TEST(Exports, NullAndInvalidArgumentsDoNothing) {
  TestMachine machine(emu::MachineDesc("win98"));
  ResetModuleState();
  FakeHost host;
  PluginStartupInfo info = host.StartupInfo();
  SetStartupInfo(&info);
  HANDLE panel = OpenPlugin(OPEN_PLUGINSMENU, 0);
  ASSERT_NE(panel, INVALID_HANDLE_VALUE);
  host.Take();

  for (HANDLE bad : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    OpenPluginInfo shown;
    std::memset(&shown, 0x5A, sizeof(shown));
    GetOpenPluginInfo(bad, &shown);
    EXPECT_EQ(Copy(shown.StructSize), 0x5A5A5A5A);
    PluginPanelItem* items = reinterpret_cast<PluginPanelItem*>(&shown);
    int count = 7;
    EXPECT_EQ(GetFindData(bad, &items, &count, 0), FALSE);
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(count, 0);
    FreeFindData(bad, nullptr, 0);
    EXPECT_EQ(SetDirectory(bad, "..", 0), FALSE);
    EXPECT_EQ(ProcessEvent(bad, FE_REDRAW, nullptr), 0);
    EXPECT_EQ(ProcessKey(bad, 0x0D, 0), FALSE);
    char dest[] = "C:\\";
    PluginPanelItem item = {};
    EXPECT_EQ(GetFiles(bad, &item, 1, 0, dest, 0), 0);
    EXPECT_EQ(PutFiles(bad, &item, 1, 0, 0), 0);
  }
  GetOpenPluginInfo(panel, nullptr);
  EXPECT_EQ(GetFindData(panel, nullptr, nullptr, 0), FALSE);
  EXPECT_EQ(SetDirectory(panel, nullptr, 0), FALSE);
  GetPluginInfo(nullptr);
  SetStartupInfo(nullptr);
  OSInfoRecPath_(nullptr);
  EXPECT_TRUE(host.Take().empty());

  ClosePlugin(panel);
  ResetModuleState();
}

}  // namespace
