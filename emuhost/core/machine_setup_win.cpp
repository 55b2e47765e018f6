// Machine selection on Windows: the real machine, always.
#include "emuhost/core/machine_setup.h"

bool PrepareMachine(const std::string& dir, std::string& error) {
  // An empty folder means no machine was asked for, which succeeds; any named machine folder is
  // refused.
  if (dir.empty()) return true;
  error = "--machine is not available on Windows";
  return false;
}

bool PrepareDriveMachine(const DriveMachine&, const std::string&, std::string& error) {
  error = "--drive is not available on Windows";
  return false;
}

bool InjectScriptFault(const std::string&, std::string& error) {
  error = "fault: only the emulated platform can make calls fail";
  return false;
}
