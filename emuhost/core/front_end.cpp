/*
 * Keeps the host's copy of a dialog's items so a front end can read and change them in UTF-8 while
 * the data stays OEM, then copies the edits back over the module's array. It also formats numbers
 * in hex and gives the system's text for an error code.
 */
#include "emuhost/core/front_end.h"

#include <cstdio>
#include <cstring>

#include "emuhost/core/text_codec.h"

DialogModel::DialogModel(int x1, int y1, int x2, int y2, const char* help, const FarDialogItem* items,
                         int count)
    : x1(x1), y1(y1), x2(x2), y2(y2), help(help ? help : "") {
  // A null array or a count of zero or less leaves the model empty, so Count() is 0 and every
  // setter answers NoSuchItem.
  if (items && count > 0) items_.assign(items, items + count);
}

std::string DialogModel::Text(int i) const {
  const FarDialogItem& item = items_[i];
  // Data may fill its field with no terminator, so strnlen bounds the read to the field's size
  // before the OEM text is converted.
  return OemToUtf8Text(std::string(item.Data, strnlen(item.Data, sizeof item.Data)));
}

DialogModel::Change DialogModel::SetText(int i, const std::string& utf8) {
  if (i < 0 || i >= Count() || !IsEdit(items_[i].Type)) return Change::NoSuchItem;
  std::string text = Utf8ToOemText(utf8);
  FarDialogItem& item = items_[i];
  // A fixed edit holds at most its width, X2 - X1 + 1: with X1 10 and X2 17, eight characters fit
  // and a ninth gives NotFitting. The width is measured on the OEM text, after conversion.
  bool fixedTooLong = item.Type == DI_FIXEDIT && (int)text.size() > item.X2 - item.X1 + 1;
  // The >= keeps one byte for the terminator, which the memcpy below copies along with the text.
  if (fixedTooLong || text.size() >= sizeof item.Data) return Change::NotFitting;
  std::memcpy(item.Data, text.c_str(), text.size() + 1);
  return Change::Done;
}

DialogModel::Change DialogModel::SetChecked(int i, int selected) {
  if (i < 0 || i >= Count() || !IsCheck(items_[i].Type)) return Change::NoSuchItem;
  items_[i].Selected = selected;
  return Change::Done;
}

void DialogModel::WriteBack(FarDialogItem* items) const {
  // The caller's array must hold at least Count() items, since every item is copied back, changed
  // or not.
  if (items && !items_.empty()) std::memcpy(items, items_.data(), items_.size() * sizeof(FarDialogItem));
}

std::string Hex(unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lX", value);
  return text;
}

std::string SystemErrorText(unsigned long code) {
  switch (code) {
    case 0: return "The operation completed successfully.";
    case 2: return "The system cannot find the file specified.";
    case 3: return "The system cannot find the path specified.";
    case 5: return "Access is denied.";
    case 8: return "Not enough storage is available to process this command.";
    case 15: return "The system cannot find the drive specified.";
    case 17: return "The system cannot move the file to a different disk drive.";
    case 19: return "The media is write protected.";
    case 21: return "The device is not ready.";
    case 32: return "The process cannot access the file because it is being used by another process.";
    case 39: return "The disk is full.";
    case 80: return "The file exists.";
    case 87: return "The parameter is incorrect.";
    case 112: return "There is not enough space on the disk.";
    case 123: return "The filename, directory name, or volume label syntax is incorrect.";
    case 145: return "The directory is not empty.";
    case 183: return "Cannot create a file when that file already exists.";
    case 206: return "The filename or extension is too long.";
  }
  return "System error " + std::to_string(code) + ".";
}
