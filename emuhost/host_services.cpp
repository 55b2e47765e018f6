// The host's services as the module sees them: message boxes, dialogs, panel
// control, screens, viewer and editor. Each call is written as one record.
#include <cstring>

#include "emuhost/host.h"
#include "emuhost/text_codec.h"

namespace {

// Indexed by the dialog item type's value; DialogItemType prints the bare number for any type
// outside this table.
const char* const kDialogItemTypes[] = {"TEXT",   "VTEXT",   "SINGLEBOX", "DOUBLEBOX", "EDIT",
                                        "PSWEDIT", "FIXEDIT", "BUTTON",   "CHECKBOX",  "RADIOBUTTON"};

std::string DialogItemType(int type) {
  if (type >= 0 && type < (int)(sizeof kDialogItemTypes / sizeof *kDialogItemTypes))
    return kDialogItemTypes[type];
  return std::to_string(type);
}

// Only these three item kinds may take a queued text answer.
bool IsEditItem(int type) { return type == DI_EDIT || type == DI_PSWEDIT || type == DI_FIXEDIT; }

// Indexed by command number; commands outside 0 to FCTL_REDRAWANOTHERPANEL are shown as numbers
// instead.
const char* const kControlNames[] = {"FCTL_CLOSEPLUGIN",  "FCTL_GETPANELINFO",
                                     "FCTL_GETANOTHERPANELINFO", "FCTL_UPDATEPANEL",
                                     "FCTL_UPDATEANOTHERPANEL", "FCTL_REDRAWPANEL",
                                     "FCTL_REDRAWANOTHERPANEL"};

std::string Number(long value) { return std::to_string(value); }

// Copies `text` into a fixed field when it fits with its terminator.
bool CopyIfFits(char* field, size_t size, const std::string& text) {
  // The terminator must fit as well, so a 512-byte field takes at most 511 characters; a text that
  // does not fit leaves the field untouched.
  if (text.size() >= size) return false;
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

// items[0] is the title, the last `buttons` entries are the buttons, and anything between is a
// message line. So count 3 with 2 buttons passes (title and two buttons), while 3 buttons in 3
// items is rejected with -1.
int Host::ServeMessage(unsigned flags, const char* const* items, int count, int buttons) {
  if (!items || count < 1 || buttons < 0 || buttons > count - 1) {
    out_.Error("Message: " + Number(count) + " items cannot hold a title and " + Number(buttons) +
               " buttons");
    return -1;
  }
  std::string title = Utf8(items[0] ? items[0] : "");
  std::vector<std::string> fields = {"message", Number(flags), title};
  for (int i = 1; i < count - buttons; ++i) fields.push_back(Utf8(items[i] ? items[i] : ""));
  // With FMSG_ERRORTYPE, the thread's last-error code is recorded as an extra line ahead of the
  // buttons.
  if (flags & FMSG_ERRORTYPE) fields.push_back("system error " + Number((long)GetLastError()));
  for (int i = count - buttons; i < count; ++i)
    fields.push_back("[" + Utf8(items[i] ? items[i] : "") + "]");

  // A message with no buttons answers 0 and uses no queued answer. Otherwise the next queued
  // answer is consumed even if it is out of range, and an empty queue or a value of buttons or
  // more gives -1 plus an error after the record.
  int answer = buttons == 0 ? 0 : -1;
  std::string problem;
  if (buttons > 0) {
    if (answers_.messages.empty()) {
      problem = "no answer queued for message: " + title;
    } else {
      answer = answers_.messages.front();
      answers_.messages.pop_front();
      if (answer >= buttons) {
        problem = "answer " + Number(answer) + " is no button of message: " + title;
        answer = -1;
      }
    }
  }
  fields.push_back("=" + Number(answer));
  out_.Line(fields);
  if (!problem.empty()) out_.Error(problem);
  return answer;
}

// The dialog and each of its items are recorded. Then the next queued DialogAnswer is applied:
// check states first, then edit texts, and the answer's closing item is returned. Any problem
// turns the result into -1.
int Host::ServeDialog(int x1, int y1, int x2, int y2, const char* help, FarDialogItem* items,
                      int count) {
  out_.Line({"dialog", Number(x1), Number(y1), Number(x2), Number(y2), help ? help : "",
             Number(count)});
  for (int i = 0; i < count; ++i) {
    const FarDialogItem& item = items[i];
    out_.Line({"ditem", Number(i), DialogItemType(item.Type), Number(item.X1), Number(item.Y1),
               Number(item.X2), Number(item.Y2), Number(item.Focus), Number(item.Selected),
               Hex(item.Flags), Number(item.DefaultButton),
               Utf8(std::string(item.Data, strnlen(item.Data, sizeof item.Data)))});
  }
  // Without a queued answer, the items stay unchanged and the dialog ends with -1.
  if (answers_.dialogs.empty()) {
    out_.Line({"dialogend", "-1"});
    out_.Error("no answer queued for dialog: " + Number(count) + " items");
    return -1;
  }
  DialogAnswer answer = answers_.dialogs.front();
  answers_.dialogs.pop_front();

  std::string problem;
  if (answer.closingItem >= count) problem = "dialog has no item " + Number(answer.closingItem);
  for (const auto& [index, selected] : answer.checks) {
    // After the first problem, the remaining checks and texts are skipped; changes already written
    // into items stay.
    if (!problem.empty()) break;
    if (index >= count || (items[index].Type != DI_CHECKBOX && items[index].Type != DI_RADIOBUTTON))
      problem = "dialog item " + Number(index) + " is no check box";
    else
      items[index].Selected = selected;
  }
  for (const auto& [index, utf8] : answer.fields) {
    if (!problem.empty()) break;
    if (index >= count || !IsEditItem(items[index].Type)) {
      problem = "dialog item " + Number(index) + " is no edit field";
      continue;
    }
    // Answers are queued in UTF-8 and converted to OEM text before they are copied into the item.
    std::string text = Utf8ToOemText(utf8);
    FarDialogItem& item = items[index];
    // A DI_FIXEDIT also may not be wider than the item; for example, X1 5 and X2 14 allow 10
    // characters. Every edit kind must also fit Data with its terminator.
    bool fixedTooLong = item.Type == DI_FIXEDIT && (int)text.size() > item.X2 - item.X1 + 1;
    if (fixedTooLong || !CopyIfFits(item.Data, sizeof item.Data, text))
      problem = "text does not fit dialog item " + Number(index);
  }
  int result = problem.empty() ? answer.closingItem : -1;
  out_.Line({"dialogend", Number(result)});
  if (!problem.empty()) out_.Error(problem);
  return result;
}

// The handle picks the caller's panel; INVALID_HANDLE_VALUE, when it matches no plug-in panel,
// means the active panel. Each command can act on that panel or on the opposite side, and a handle
// that resolves to no panel answers 0.
int Host::ServeControl(HANDLE plugin, int command, void* param) {
  Panel* own = PanelOf(plugin);
  if (!own && plugin == INVALID_HANDLE_VALUE) own = &Active();
  std::string name = command >= 0 && command <= FCTL_REDRAWANOTHERPANEL ? kControlNames[command]
                                                                        : Number(command);
  if (!own) {
    out_.Line({"control", name, "=0"});
    out_.Error("Control: the handle names no open plug-in panel");
    return 0;
  }
  Panel& other = own == &panels_[0] ? panels_[1] : panels_[0];
  switch (command) {
    case FCTL_CLOSEPLUGIN: {
      const char* folder = static_cast<const char*>(param);
      out_.Line({"control", name, folder ? Utf8(folder) : "<null>", "=1"});
      // The panel is not closed here: the folder is only stored in pendingClose, as an empty
      // string when it is null.
      own->pendingClose = folder ? std::string(folder) : std::string();
      return 1;
    }
    case FCTL_GETPANELINFO:
    case FCTL_GETANOTHERPANELINFO: {
      if (!param) {
        out_.Line({"control", name, "=0"});
        out_.Error("Control: " + name + " without a PanelInfo");
        return 0;
      }
      out_.Line({"control", name, "=1"});
      FillPanelInfo(command == FCTL_GETPANELINFO ? *own : other, *static_cast<PanelInfo*>(param));
      return 1;
    }
    case FCTL_UPDATEPANEL:
    case FCTL_UPDATEANOTHERPANEL: {
      // For update commands, param carries a number rather than a pointer, and only the value 1
      // keeps the selection.
      intptr_t keep = reinterpret_cast<intptr_t>(param);
      out_.Line({"control", name, Number((long)keep), "=1"});
      Update(command == FCTL_UPDATEPANEL ? *own : other, keep == 1);
      return 1;
    }
    case FCTL_REDRAWPANEL:
    case FCTL_REDRAWANOTHERPANEL: {
      // The redraw argument is only recorded; Redraw does not use it.
      out_.Line({"control", name, Number((long)reinterpret_cast<intptr_t>(param)), "=1"});
      Redraw(command == FCTL_REDRAWPANEL ? *own : other);
      return 1;
    }
  }
  out_.Line({"control", name, "=0"});
  out_.Error("Control: unknown command " + name);
  return 0;
}

// The structure is zeroed first, so any text that fails to fit stays empty. Each side is 40
// columns wide on rows 1 to 21: side 0 gets columns 0 to 39, side 1 gets 40 to 79.
void Host::FillPanelInfo(Panel& panel, PanelInfo& info) {
  std::memset(&info, 0, sizeof info);
  int side = SideOf(panel);
  info.PanelType = PTYPE_FILEPANEL;
  info.Plugin = panel.IsPlugin() ? 1 : 0;
  info.PanelRect = {side * 40, 1, side * 40 + 39, 21};

  // The item arrays are kept in the panel, so the pointers given to the module stay valid until
  // the next FillPanelInfo for this panel replaces them.
  panel.infoItems = ItemBlock();
  for (const HostItem& item : panel.items) panel.infoItems.Add(item);
  panel.infoSelected = ItemBlock();
  // Chosen yields the selected items, or the cursor item when none is selected.
  for (const HostItem* item : panel.Chosen()) panel.infoSelected.Add(*item);
  info.PanelItems = panel.infoItems.Data();
  info.ItemsNumber = panel.infoItems.Count();
  info.SelectedItems = panel.infoSelected.Data();
  info.SelectedItemsNumber = panel.infoSelected.Count();
  info.CurrentItem = panel.cursor;
  info.TopPanelItem = 0;
  info.Visible = 1;
  info.Focus = side == active_ ? 1 : 0;
  info.ViewMode = panel.viewMode;
  info.SortMode = panel.IsPlugin() ? 0 : 1;

  ModeLayout layout = LayoutOf(panel.IsPlugin() ? &panel.view : nullptr, panel.viewMode);
  // If the types fit but the widths do not, ColumnTypes is already filled and ColumnWidths stays
  // empty.
  if (!CopyIfFits(info.ColumnTypes, sizeof info.ColumnTypes, layout.types) ||
      !CopyIfFits(info.ColumnWidths, sizeof info.ColumnWidths, layout.widths))
    out_.Error("PanelInfo: column layout does not fit");
  const std::string& folder = panel.IsPlugin() ? panel.view.curDir : panel.dir;
  if (!CopyIfFits(info.CurDir, sizeof info.CurDir, folder))
    out_.Error("PanelInfo: current directory does not fit: " + Utf8(folder));
}

// Screen handles are a counter that starts at 1, cast to HANDLE, so a handle is never null;
// restoring a screen only records it.
HANDLE Host::ServeSaveScreen(int x1, int y1, int x2, int y2) {
  int screen = ++screens_;
  out_.Line({"savescreen", Number(x1), Number(y1), Number(x2), Number(y2), "=" + Number(screen)});
  return reinterpret_cast<HANDLE>((intptr_t)screen);
}

void Host::ServeRestoreScreen(HANDLE screen) {
  out_.Line({"restorescreen", Number((long)reinterpret_cast<intptr_t>(screen))});
}

int Host::ServeViewer(const char* file, const char* title, int x1, int y1, int x2, int y2,
                      unsigned flags) {
  // No viewer is shown: the result is 1 only for a file that exists and is no folder.
  DWORD attributes = file ? GetFileAttributesA(file) : INVALID_FILE_ATTRIBUTES;
  int result = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  out_.Line({"viewer", Utf8(file ? file : ""), Utf8(title ? title : ""), Number(x1), Number(y1),
             Number(x2), Number(y2), Number(flags), "=" + Number(result)});
  return result;
}

// The next EditorAnswer is taken when one is queued, otherwise a default one. A missing file or a
// folder gives EEC_OPEN_ERROR, and the answer is consumed anyway. When the answer writes, its text
// is converted to OEM and written over the file in binary; a failed open or a short write also
// gives EEC_OPEN_ERROR.
int Host::ServeEditor(const char* file, const char* title, int x1, int y1, int x2, int y2,
                      unsigned flags, int line, int column) {
  EditorAnswer answer;
  if (!answers_.editors.empty()) {
    answer = answers_.editors.front();
    answers_.editors.pop_front();
  }
  DWORD attributes = file ? GetFileAttributesA(file) : INVALID_FILE_ATTRIBUTES;
  int result = answer.result;
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    result = EEC_OPEN_ERROR;
  } else if (answer.writes) {
    std::string content = Utf8ToOemText(answer.text);
    FILE* stream = OpenFileStream(file, "wb");
    bool written = stream && fwrite(content.data(), 1, content.size(), stream) == content.size();
    if (stream) fclose(stream);
    if (!written) result = EEC_OPEN_ERROR;
  }
  out_.Line({"editor", Utf8(file ? file : ""), Utf8(title ? title : ""), Number(x1), Number(y1),
             Number(x2), Number(y2), Number(flags), Number(line), Number(column),
             "=" + Number(result)});
  return result;
}
