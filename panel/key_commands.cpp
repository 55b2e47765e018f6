/*
 * Maps key presses to the panel's commands through a table walked in order. The first row whose
 * key and modifier state both equal the input runs, and its return value goes back to the host; a
 * key with no row gives 0.
 */
#include "panel/key_commands.h"

#include "host/recycled_panel.h"
#include "panel/bin_commands.h"
#include "panel/restore.h"

namespace {

enum { kKeyF3 = 0x72, kKeyF4 = 0x73, kKeyF5 = 0x74, kKeyF6 = 0x75, kKeyF7 = 0x76, kKeyF8 = 0x77 };
enum { kShift = 4 };

struct KeyCommand {
  int key;
  unsigned controlState;
  int (*run)(RecycledPanel& panel);
};

// Fits the restore into the table's signature, and the key counts as handled whatever the restore
// did.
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
    {kKeyF3, 0, ViewDeletedFile},
    {kKeyF4, 0, EditDeletedFile},
    {kKeyF5, 0, RunRestoreToOriginal},
    {kKeyF6, 0, RunRestoreToFolder},
    {kKeyF7, 0, TidyCommand},
    {kKeyF8, 0, DeleteForGood},
    {kKeyF8, kShift, EmptyBinCommand},
};

}  // namespace

int HandleKey(RecycledPanel& panel, int key, unsigned controlState) {
  for (const KeyCommand& c : kCommands)
    if (c.key == key && c.controlState == controlState) return c.run(panel);
  return 0;
}
