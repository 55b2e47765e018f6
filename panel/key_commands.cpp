#include "panel/key_commands.h"

#include "host/recycled_panel.h"
#include "panel/restore.h"

namespace {

enum { kKeyF5 = 0x74, kKeyF6 = 0x75 };

struct KeyCommand {
  int key;
  unsigned controlState;
  int (*run)(RecycledPanel& panel);
};

int RunRestoreToOriginal(RecycledPanel& panel) {
  RestoreToOriginal(panel);
  return 1;
}

int RunRestoreToFolder(RecycledPanel& panel) {
  RestoreToFolder(panel);
  return 1;
}

// Tested in this order; the first match runs.
const KeyCommand kCommands[] = {
    {kKeyF5, 0, RunRestoreToOriginal},
    {kKeyF6, 0, RunRestoreToFolder},
};

}  // namespace

int HandleKey(RecycledPanel& panel, int key, unsigned controlState) {
  for (const KeyCommand& c : kCommands)
    if (c.key == key && c.controlState == controlState) return c.run(panel);
  return 0;
}
