// What the fuzz targets reach of the module: its exports, the parts of the
// recycle index layout and stored-name rule that tell a target which records
// an index holds, and the panel's own entries behind a handle.
#pragma once

#include <cstring>
#include <string>

#include "fuzz/harness.h"
#include "host/exports.h"
#include "host/recycled_panel.h"
#include "host/state.h"
#include "recycle/code_pages.h"
#include "recycle/index_layout.h"
#include "recycle/index_parser.h"
#include "recycle/stored_name.h"
#include "tests/fake_host.h"

// The module started through SetStartupInfo against a fake host, as the host
// does it; End (or the destructor) calls ExitFAR.
class ModuleSession {
 public:
  ModuleSession() {
    PluginStartupInfo info = Host().StartupInfo();
    SetStartupInfo(&info);
  }
  ~ModuleSession() { End(); }
  void End() {
    if (ended_) return;
    ended_ = true;
    ExitFAR();
    Host().Take();
  }
  static FakeHost& Host() {
    static FakeHost host;
    return host;
  }

 private:
  bool ended_ = false;
};

inline const StrobjList& PanelEntries(HANDLE panel) {
  return static_cast<RecycledPanel*>(panel)->List;
}

// Reads a text to its end, so that a sanitizer stops a run on one that has
// none within its memory.
inline volatile size_t g_wholeTextLength;
inline void ReadWhole(const char* text) { g_wholeTextLength = std::strlen(text); }

// An item the module hands to the host: its names end inside their buffers
// and its texts are whole texts.
inline void CheckItem(const PluginPanelItem& item) {
  FUZZ_CHECK(fuzz::EndsWithin(item.FindData.cFileName, sizeof(item.FindData.cFileName)),
             "item name runs past its buffer");
  FUZZ_CHECK(fuzz::EndsWithin(item.FindData.cAlternateFileName,
                              sizeof(item.FindData.cAlternateFileName)),
             "item short name runs past its buffer");
  FUZZ_CHECK(item.CustomColumnNumber >= 0 && item.CustomColumnNumber <= 10,
             std::to_string(item.CustomColumnNumber) + " custom columns");
  for (int c = 0; c < item.CustomColumnNumber; ++c)
    if (item.CustomColumnData && item.CustomColumnData[c])
      ReadWhole(item.CustomColumnData[c]);
  if (item.Description) ReadWhole(item.Description);
  if (item.Owner) ReadWhole(item.Owner);
}
