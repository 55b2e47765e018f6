/*
 * Turns each table item into a zeroed host record. It copies the geometry and state fields, then
 * resolves the text: a message number goes through GetMsg, any other value is read as a literal's
 * address, and the text is cut to fit Data.
 */
#include "settings/dialog_table.h"

#include <cstring>

#include "host/far_services.h"

void ExpandDialogItems(const DialogItemSpec* table, int count, FarDialogItem* items) {
  for (int i = 0; i < count; ++i) {
    const DialogItemSpec& s = table[i];
    FarDialogItem& d = items[i];
    // Clears every field that the table does not carry.
    std::memset(&d, 0, sizeof d);
    d.Type = s.Type;
    d.X1 = s.X1;
    d.Y1 = s.Y1;
    d.X2 = s.X2;
    d.Y2 = s.Y2;
    d.Focus = s.Focus;
    d.Selected = s.Selected;
    d.Flags = s.Flags;
    d.DefaultButton = s.DefaultButton;
    const char* text = s.Text >= 0 && s.Text < kFirstLiteralText
                           ? GetMsg(static_cast<int>(s.Text))
                           : reinterpret_cast<const char*>(s.Text);
    if (!text) text = "";
    // Leaves one byte for the terminator, so a text of Data's size or longer keeps its first
    // sizeof(Data) - 1 bytes.
    const size_t n = strnlen(text, sizeof(d.Data) - 1);
    std::memcpy(d.Data, text, n);
    d.Data[n] = '\0';
  }
}
