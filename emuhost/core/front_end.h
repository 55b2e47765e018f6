// The seam between the host's core and what a person (or a script) sees.
//
// The core (Host) keeps the protocol with the module: it serves the
// services, keeps both panels (items, cursor, selection, view modes), reads
// the menus, gives keys their meaning and holds the model of a dialog. A
// front end only shows and asks: it draws a panel, answers a message box or
// a dialog, opens the viewer or the editor, and is told of every call that
// crosses the plug-in interface. Input runs the other way: the front end
// calls the core's actions (Host::PressKey, Host::Open, ...).
//
// Texts handed to a front end are UTF-8, except a panel's items, which stay
// as the module gave them (OEM) so that a front end converts only what it
// shows (OemToUtf8Text).
#pragma once

#include <string>
#include <vector>

#include "farapi/far_plugin.h"

class Panel;

// A message box the module asks for (the Message service).
struct MessageRequest {
  unsigned flags = 0;
  std::string title;
  std::vector<std::string> lines;
  // With FMSG_ERRORTYPE: the last error code, whose text the box shows.
  bool showsError = false;
  unsigned long lastError = 0;
  std::vector<std::string> buttons;  // none: a notice that returns at once
};

// The items of a dialog the module asks for (the Dialog service), as the
// host edits them. Changes are written back into the module's items when
// the dialog closes.
class DialogModel {
 public:
  DialogModel(int x1, int y1, int x2, int y2, const char* help, const FarDialogItem* items, int count);

  int x1, y1, x2, y2;
  std::string help;

  int Count() const { return (int)items_.size(); }
  const FarDialogItem& Item(int i) const { return items_[i]; }
  std::string Text(int i) const;  // the item's data in UTF-8
  static bool IsEdit(int type) { return type == DI_EDIT || type == DI_PSWEDIT || type == DI_FIXEDIT; }
  static bool IsCheck(int type) { return type == DI_CHECKBOX || type == DI_RADIOBUTTON; }

  // Each false, changing nothing, when the item is no such item or the
  // text does not fit (the data field, or a fixed edit's width).
  enum class Change { Done, NoSuchItem, NotFitting };
  Change SetText(int i, const std::string& utf8);
  Change SetChecked(int i, int selected);

  void WriteBack(FarDialogItem* items) const;

 private:
  std::vector<FarDialogItem> items_;
};

// A file the module (or the host itself, for F3/F4) opens in the viewer or
// the editor.
struct FileRequest {
  enum Origin { Module, Host } origin = Module;
  std::string file, title;  // UTF-8
  std::string oemFile;      // the name as the module gave it
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  unsigned flags = 0;
  int line = 0, column = 0;  // editor only
  bool exists = false;       // a file (not a folder) of that name is there
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // A record of what happened: a call of the module's exports when it has
  // returned, a service the module used, a host action ("call", "control",
  // "savescreen", "active", ...). Fields are UTF-8; see README's Output.
  virtual void Report(const std::vector<std::string>& record) = 0;
  // Something went wrong: the module misused a service, or the user asked
  // for something that cannot be done.
  virtual void Problem(const std::string& text) = 0;

  // The panel on `side` (0 left, 1 right) is to be shown as it is now.
  virtual void ShowPanel(int side, const Panel& panel) = 0;
  // Returns the chosen button (0-based) or -1 for Esc; a box without
  // buttons returns 0 at once.
  virtual int AskMessage(const MessageRequest& message) = 0;
  // Returns the item that closed the dialog, or -1 for Esc.
  virtual int AskDialog(DialogModel& dialog) = 0;
  // The viewer returns 1 when the file was shown, 0 when it is not there.
  virtual int OpenViewer(const FileRequest& file) = 0;
  // The editor returns EEC_MODIFIED, EEC_NOT_MODIFIED or EEC_OPEN_ERROR.
  virtual int OpenEditor(const FileRequest& file) = 0;
  // The whole screen saved under `handle`, and put back.
  virtual void SaveScreen(int handle) = 0;
  virtual void RestoreScreen(int handle) = 0;
};

// "0x24F"
std::string Hex(unsigned long value);
// The text the system gives for an error code, as a message box with
// FMSG_ERRORTYPE shows it.
std::string SystemErrorText(unsigned long code);
