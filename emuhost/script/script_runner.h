// Runs a script against a started Host through the scripted front end, one
// command per line:
//
//   open disks [N] | open plugins [N] | open shortcut | open findlist
//   close                      leave the plug-in panel for its file panel
//   menu disks|plugins|config  the module's menu entries
//   list [left|right|active|other]   redraw a panel (prints it)
//   info                       the active plug-in panel's presentation
//   view 0..9                  the same as key Ctrl+0..9
//   cursor NAME | select NAME|* | unselect NAME|*
//   enter [NAME]               Enter on NAME (or on the item under the cursor)
//   key KEY                    "F7", "Shift+F8", "Ctrl+6", "Enter", "0x4B"
//   tab | copy | move          the same as key Tab, F5, F6
//   cd PATH                    a file panel's folder; SetDirectory on a plug-in panel
//   config [N]                 Configure(N)
//   answer ... | field I=TEXT | check I=V   queue answers (answers.h)
//   echo TEXT                  copies TEXT to the output
//   exit                       close the plug-in panels, ExitFAR, unload
//
// NAME is an item's shown name (after its last backslash) or its full name.
// The output is flushed after every command. At the end, answers not taken
// are reported and, unless the script said exit, the host exits. Returns the
// number of problems met: unknown or malformed commands, questions without
// a queued answer, answers left over, and what the host itself reported.
#pragma once

#include <vector>

#include "emuhost/core/host.h"
#include "emuhost/script/script.h"
#include "emuhost/script/script_front_end.h"

int RunScript(Host& host, ScriptFrontEnd& front, const std::vector<ScriptLine>& script);
