// Walking into deleted folders and back out.
#pragma once

#include "host/recycled_panel.h"

// Changes the panel's directory to `dir`: "..", "\" or the shown name of one
// of its items. TRUE when the panel now shows what it should (the listing is
// rebuilt), FALSE when nothing changed.
int ChangeDirectory(RecycledPanel& panel, const char* dir);
