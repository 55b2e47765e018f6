// Test support for the reader and the panel: a module set up against a fake
// host, on index files built record by record (tests/index_file.h). Header
// only, for the tests and the benchmark.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/exports.h"
#include "host/recycled_panel.h"
#include "host/state.h"
#include "settings/startup.h"
#include "tests/fake_host.h"
#include "tests/index_file.h"

// A field of a packed host record as a value: the test macros take their
// arguments by reference, which a misaligned field must not be bound to.
template <typename T>
T Copy(T value) {
  return value;
}

namespace testbin {

// The module as the host would have set it up: startup record of a fake
// host, settings in memory, the given recycle folder table, the navigation
// state emptied, and one open panel.
struct Module {
  explicit Module(const std::string& folderList, int viewMode = 0) {
    Info = Host.StartupInfo();
    Host.ViewMode = viewMode;
    std::memset(&Opt, 0, sizeof(Opt));
    Opt.RecyclePanelMode = 4;
    BuildRecycleFolders(folderList.c_str());
    EmptyNavigation();
    Panel = static_cast<RecycledPanel*>(OpenPlugin(OPEN_PLUGINSMENU, 0));
    Host.Take();
  }
  ~Module() {
    ClosePlugin(Panel);
    ReleaseRecycleFolders();
  }

  // A listing through the exports, as the host asks for it: the shown
  // names of the items, in list order.
  std::vector<std::string> Names() {
    PluginPanelItem* items = nullptr;
    int count = 0;
    GetFindData(Panel, &items, &count, 0);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(items[i].FindData.cFileName);
    FreeFindData(Panel, items, count);
    return names;
  }

  FakeHost Host;
  RecycledPanel* Panel = nullptr;
};

}  // namespace testbin
