// Dialogs described by a compact table of items, expanded into the host's
// dialog item records just before the dialog is shown.
#pragma once

#include <cstdint>

#include "farapi/far_plugin.h"

// One item of a dialog table. Text below kFirstLiteralText is a message
// number (fetched through GetMsg when the table is expanded); any other
// value is the address of a literal text (see Literal).
struct DialogItemSpec {
  int Type;
  int X1, Y1, X2, Y2;
  int Focus;
  int Selected;
  unsigned Flags;
  int DefaultButton;
  intptr_t Text;
};

enum { kFirstLiteralText = 2000 };

inline intptr_t Literal(const char* text) { return reinterpret_cast<intptr_t>(text); }

// Fills `items` (count records) from the table. A text longer than an item
// holds is cut at the item's end: only what is shown, never a path that a
// file call uses, goes through here.
void ExpandDialogItems(const DialogItemSpec* table, int count, FarDialogItem* items);
