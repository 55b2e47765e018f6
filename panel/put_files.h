// Putting files into the Recycle Bin through the shell's delete with undo,
// and the shell call that also removes stored folders for good.
#pragma once

#include <cstddef>

#include "farapi/far_plugin.h"

class RecycledPanel;

// Message numbers of putting files into the bin.
enum {
  kMsgDelete = 5,          // title of the question and the progress boxes
  kMsgDeleteQuestion = 24,
  kMsgPathTooLong = 49,    // a path refused for being too long
  kMsgNoShellName = 50,    // a name the shell's code page cannot write
};

// A path in the code page of the file calls (OEM while the host has set
// them so) as the shell takes it: ANSI. False, with `out` empty, when the
// path does not fit `size` bytes or holds a character that ANSI cannot
// write as it is (a stand-in would name another file).
bool ToShellText(const char* path, char* out, size_t size);

// Hands one file or folder (full path, in the code page of the file calls)
// to the shell's delete with undo: silently, without a question. A path
// inside a recycle folder is deleted for good by the shell. True when the
// shell reported success; false also when the path cannot be given to it.
bool MoveToBin(const char* path);

// The host's PutFiles: each item of the other panel's folder goes into the
// bin, one shell call each, after one question when confirmations are on.
// A path that does not fit, or that the shell cannot be given, is refused
// with a message and the item stays where it is. Always 1.
int PutFilesIntoBin(RecycledPanel& panel, const PluginPanelItem* items, int count);
