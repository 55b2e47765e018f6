// A host for unit tests: a startup record whose services record every call
// as one line of text and answer from queues the test fills.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "farapi/far_plugin.h"

struct FakeHost {
  // Messages returned by GetMsg: "<n>" unless set here.
  std::vector<std::string> Messages;
  std::vector<std::string> Calls;   // "Message\t...", "Control\t3\t1", ...
  std::deque<int> MessageAnswers;   // next Message results (default -1)
  std::deque<int> DialogAnswers;    // next Dialog results (default -1)
  // Called with a dialog's items before it is answered: the user's edits.
  std::function<void(FarDialogItem* items, int count)> EditDialog;
  int ViewMode = 0;                 // reported by FCTL_GETPANELINFO
  std::string CurDir;               // reported by FCTL_GETPANELINFO
  std::vector<PluginPanelItem> Selected;  // reported by FCTL_GETPANELINFO

  // A startup record whose services talk to this fake host. RootKey is
  // "Software\\Far\\Plugins".
  PluginStartupInfo StartupInfo();
  // Calls recorded since the last Take, then forgets them.
  std::vector<std::string> Take();

  static FakeHost* Current();  // the host the services talk to
};
