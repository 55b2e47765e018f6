// The host's services as the module sees them: message boxes, dialogs, panel
// control, screens, viewer and editor. What the user must see or answer
// goes to the front end; every other call is reported as one record.
#include <cstring>

#include "emuhost/core/host.h"
#include "emuhost/core/text_codec.h"

namespace {

// Looked up by command number, so these names must follow the order of the FCTL_ values from zero
// up to FCTL_REDRAWANOTHERPANEL.
const char* const kControlNames[] = {"FCTL_CLOSEPLUGIN",  "FCTL_GETPANELINFO",
                                     "FCTL_GETANOTHERPANELINFO", "FCTL_UPDATEPANEL",
                                     "FCTL_UPDATEANOTHERPANEL", "FCTL_REDRAWPANEL",
                                     "FCTL_REDRAWANOTHERPANEL"};

std::string Number(long value) { return std::to_string(value); }

// Copies `text` into a fixed field when it fits with its terminator.
bool CopyIfFits(char* field, size_t size, const std::string& text) {
  // With size 80, a 79-character text fits with its terminator and an 80-character one does not;
  // on false the field is left as it was.
  if (text.size() >= size) return false;
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

int Host::ServeMessage(unsigned flags, const char* const* items, int count, int buttons) {
  // buttons at most count - 1 leaves room for the title.
  if (!items || count < 1 || buttons < 0 || buttons > count - 1) {
    front_.Problem("Message: " + Number(count) + " items cannot hold a title and " + Number(buttons) +
                   " buttons");
    return -1;
  }
  MessageRequest message;
  message.flags = flags;
  message.title = Utf8(items[0] ? items[0] : "");
  for (int i = 1; i < count - buttons; ++i) message.lines.push_back(Utf8(items[i] ? items[i] : ""));
  if (flags & FMSG_ERRORTYPE) {
    message.showsError = true;
    message.lastError = GetLastError();
  }
  for (int i = count - buttons; i < count; ++i) message.buttons.push_back(Utf8(items[i] ? items[i] : ""));
  int answer = front_.AskMessage(message);
  // Without buttons the answer is ignored and 0 is returned; otherwise an answer outside 0 to
  // buttons - 1 becomes -1.
  if (buttons == 0) return 0;
  return answer >= 0 && answer < buttons ? answer : -1;
}

int Host::ServeDialog(int x1, int y1, int x2, int y2, const char* help, FarDialogItem* items,
                      int count) {
  // The help text is kept as a copy, not as the module's pointer.
  lastDialogHelp_ = help ? help : "";
  DialogModel dialog(x1, y1, x2, y2, help, items, count);
  int result = front_.AskDialog(dialog);
  // The dialog's values go back into the module's items whatever the result, even when it becomes
  // -1.
  dialog.WriteBack(items);
  return result >= 0 && result < dialog.Count() ? result : -1;
}

int Host::ServeControl(HANDLE plugin, int command, void* param) {
  Panel* own = PanelOf(plugin);
  // INVALID_HANDLE_VALUE that matches no panel is taken as the active panel, plug-in or not.
  if (!own && plugin == INVALID_HANDLE_VALUE) own = &Active();
  // A command outside the table is named by its number.
  std::string name = command >= 0 && command <= FCTL_REDRAWANOTHERPANEL ? kControlNames[command]
                                                                        : Number(command);
  if (!own) {
    front_.Report({"control", name, "=0"});
    front_.Problem("Control: the handle names no open plug-in panel");
    return 0;
  }
  Panel& other = own == &panels_[0] ? panels_[1] : panels_[0];
  switch (command) {
    case FCTL_CLOSEPLUGIN: {
      const char* folder = static_cast<const char*>(param);
      front_.Report({"control", name, folder ? Utf8(folder) : "<null>", "=1"});
      // The close is only recorded in pendingClose; the panel stays open during this call, and a
      // null folder is stored as an empty string.
      own->pendingClose = folder ? std::string(folder) : std::string();
      return 1;
    }
    case FCTL_GETPANELINFO:
    case FCTL_GETANOTHERPANELINFO: {
      if (!param) {
        front_.Report({"control", name, "=0"});
        front_.Problem("Control: " + name + " without a PanelInfo");
        return 0;
      }
      front_.Report({"control", name, "=1"});
      FillPanelInfo(command == FCTL_GETPANELINFO ? *own : other, *static_cast<PanelInfo*>(param));
      return 1;
    }
    case FCTL_UPDATEPANEL:
    case FCTL_UPDATEANOTHERPANEL: {
      // The parameter carries an integer, not a pointer; only 1 keeps the selection.
      intptr_t keep = reinterpret_cast<intptr_t>(param);
      front_.Report({"control", name, Number((long)keep), "=1"});
      Update(command == FCTL_UPDATEPANEL ? *own : other, keep == 1);
      return 1;
    }
    case FCTL_REDRAWPANEL:
    case FCTL_REDRAWANOTHERPANEL: {
      // The parameter is reported as a number and never read through.
      front_.Report({"control", name, Number((long)reinterpret_cast<intptr_t>(param)), "=1"});
      Redraw(command == FCTL_REDRAWPANEL ? *own : other);
      return 1;
    }
  }
  front_.Report({"control", name, "=0"});
  front_.Problem("Control: unknown command " + name);
  return 0;
}

void Host::FillPanelInfo(Panel& panel, PanelInfo& info) {
  // Zeroed first, so every field not set below, and any field that does not fit, stays 0.
  std::memset(&info, 0, sizeof info);
  int side = SideOf(panel);
  info.PanelType = PTYPE_FILEPANEL;
  info.Plugin = panel.IsPlugin() ? 1 : 0;
  // A fixed layout of two panels 40 columns wide: the left spans columns 0 to 39, the right 40 to
  // 79, both on rows 1 to 21.
  info.PanelRect = {side * 40, 1, side * 40 + 39, 21};

  // The panel's own records, valid until the panel changes; only the
  // selected ones, when there are any, are gathered in an array of their
  // own (their texts still those of the panel).
  info.PanelItems = panel.items.Records();
  info.ItemsNumber = panel.items.Count();
  // Rebuilt on each call, so pointers from an earlier PanelInfo into infoSelected no longer hold.
  panel.infoSelected.clear();
  if (panel.items.SelectedCount() > 0) {
    for (int position : panel.Chosen()) panel.infoSelected.push_back(panel.items.Record(position));
  }
  if (!panel.infoSelected.empty()) {
    info.SelectedItems = panel.infoSelected.data();
    info.SelectedItemsNumber = (int)panel.infoSelected.size();
  } else if (panel.HasCurrent() && !panel.items.IsDots(panel.cursor)) {
    info.SelectedItems = panel.items.Records() + panel.cursor;
    info.SelectedItemsNumber = 1;
  } else {
    info.SelectedItems = panel.items.Records();
    info.SelectedItemsNumber = 0;
  }
  info.CurrentItem = panel.cursor;
  info.TopPanelItem = 0;
  info.Visible = 1;
  info.Focus = side == active_ ? 1 : 0;
  info.ViewMode = panel.viewMode;
  // File panels report sort mode 1 and plug-in panels 0.
  info.SortMode = panel.IsPlugin() ? 0 : 1;

  ModeLayout layout = LayoutOf(panel.IsPlugin() ? &panel.view : nullptr, panel.viewMode);
  if (!CopyIfFits(info.ColumnTypes, sizeof info.ColumnTypes, layout.types) ||
      !CopyIfFits(info.ColumnWidths, sizeof info.ColumnWidths, layout.widths))
    front_.Problem("PanelInfo: column layout does not fit");
  const std::string& folder = panel.IsPlugin() ? panel.view.curDir : panel.dir;
  if (!CopyIfFits(info.CurDir, sizeof info.CurDir, folder))
    front_.Problem("PanelInfo: current directory does not fit: " + Utf8(folder));
}

HANDLE Host::ServeSaveScreen(int x1, int y1, int x2, int y2) {
  // Each call returns a new number, and that integer itself is cast to the HANDLE.
  int screen = ++screens_;
  front_.Report({"savescreen", Number(x1), Number(y1), Number(x2), Number(y2), "=" + Number(screen)});
  front_.SaveScreen(screen);
  savedScreens_.push_back(screen);
  return reinterpret_cast<HANDLE>((intptr_t)screen);
}

void Host::ServeRestoreScreen(HANDLE screen) {
  int handle = (int)reinterpret_cast<intptr_t>(screen);
  front_.Report({"restorescreen", Number((long)reinterpret_cast<intptr_t>(screen))});
  front_.RestoreScreen(handle);
  // The front end restores even an unknown handle; only the first matching saved entry is removed.
  for (size_t i = 0; i < savedScreens_.size(); ++i)
    if (savedScreens_[i] == handle) {
      savedScreens_.erase(savedScreens_.begin() + (long)i);
      return;
    }
  front_.Problem("screen " + Number(handle) + " restored but not saved, or restored twice");
}

namespace {

FileRequest RequestOf(const char* file, const char* title, int x1, int y1, int x2, int y2,
                      unsigned flags) {
  FileRequest request;
  request.oemFile = file ? file : "";
  request.file = OemToUtf8Text(request.oemFile);
  request.title = OemToUtf8Text(title ? title : "");
  request.x1 = x1, request.y1 = y1, request.x2 = x2, request.y2 = y2;
  request.flags = flags;
  // The file counts as present only when the OEM path exists and is not a folder.
  DWORD attributes = file ? GetFileAttributesA(file) : INVALID_FILE_ATTRIBUTES;
  request.exists = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  return request;
}

}  // namespace

int Host::ServeViewer(const char* file, const char* title, int x1, int y1, int x2, int y2,
                      unsigned flags) {
  FileRequest request = RequestOf(file, title, x1, y1, x2, y2, flags);
  // Success needs both the front end's consent and an existing file.
  return front_.OpenViewer(request) && request.exists ? 1 : 0;
}

int Host::ServeEditor(const char* file, const char* title, int x1, int y1, int x2, int y2,
                      unsigned flags, int line, int column) {
  FileRequest request = RequestOf(file, title, x1, y1, x2, y2, flags);
  request.line = line;
  request.column = column;
  int result = front_.OpenEditor(request);
  // A missing file gives EEC_OPEN_ERROR whatever the front end said, and any front end result
  // other than the two known ones does too.
  if (!request.exists) return EEC_OPEN_ERROR;
  return result == EEC_MODIFIED || result == EEC_NOT_MODIFIED ? result : EEC_OPEN_ERROR;
}
