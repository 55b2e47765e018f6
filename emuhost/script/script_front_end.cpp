/*
 * Each call the module makes to show something or to ask the user becomes one or more Output
 * records. Message boxes, module dialogs and module editors each take the front answer of their
 * own kind from the AnswerQueue. Viewers and host-origin files are answered only from whether the
 * file exists. A message or dialog answer that does not fit the question is reported as an error,
 * and the call returns -1. Panel and plugin info texts go through OemToUtf8Text before they are
 * written.
 */
#include "emuhost/script/script_front_end.h"

#include <cstdio>

#include "emuhost/core/text_codec.h"

namespace {

const char* const kDialogItemTypes[] = {"TEXT",   "VTEXT",   "SINGLEBOX", "DOUBLEBOX", "EDIT",
                                        "PSWEDIT", "FIXEDIT", "BUTTON",   "CHECKBOX",  "RADIOBUTTON"};

std::string DialogItemType(int type) {
  // A type outside the table, such as 10 or -1, is printed as its number.
  if (type >= 0 && type < (int)(sizeof kDialogItemTypes / sizeof *kDialogItemTypes))
    return kDialogItemTypes[type];
  return std::to_string(type);
}

std::string Number(long value) { return std::to_string(value); }

const char* const kKeyRows[4] = {"", "Ctrl+", "Alt+", "Shift+"};

}  // namespace

void ScriptFrontEnd::Report(const std::vector<std::string>& record) { out_.Line(record); }

void ScriptFrontEnd::Problem(const std::string& text) { out_.Error(text); }

void ScriptFrontEnd::ShowPanel(int side, const Panel& panel) {
  ModeLayout layout = panel.Layout();
  out_.Line({"panel", kSideNames[side], panel.IsPlugin() ? "plugin" : "file", OemToUtf8Text(panel.Title()),
             OemToUtf8Text(panel.Folder()), std::to_string(panel.viewMode), layout.types, layout.widths});
  bool namesOnly = panel.ShowsNamesOnly();
  const ItemList& items = panel.items;
  for (int i = 0; i < items.Count(); ++i) {
    const FAR_FIND_DATA& find = items.Record(i).FindData;
    // Two mark characters plus a terminator: '>' on the cursor item, else '-', then '*' for a
    // selected item, else '-'.
    char marks[3] = {i == panel.cursor ? '>' : '-', items.Selected(i) ? '*' : '-', 0};
    std::string name = OemToUtf8Text(items.Name(i));
    // The size joins the two 32-bit halves: high 1 and low 5 give 4294967301.
    unsigned long long size = ((unsigned long long)find.nFileSizeHigh << 32) | find.nFileSizeLow;
    char attributes[24];
    std::snprintf(attributes, sizeof attributes, "0x%lX", (unsigned long)find.dwFileAttributes);
    // In names-only modes the shown name comes first and the full name second; otherwise both
    // fields carry the full name.
    out_.Field("item").Field(marks).Field(namesOnly ? OemToUtf8Text(items.ShownName(i)) : name).Field(name);
    out_.Field(std::to_string(size)).Field(attributes);
    for (int column = 0; column < items.ColumnCount(i); ++column) {
      const char* text = items.Column(i, column);
      // A missing column text is written as <null>, so the column count stays visible.
      out_.Field(text ? OemToUtf8Text(text) : "<null>");
    }
    out_.End();
  }
}

int ScriptFrontEnd::AskMessage(const MessageRequest& message) {
  std::vector<std::string> fields = {"message", Number(message.flags), message.title};
  fields.insert(fields.end(), message.lines.begin(), message.lines.end());
  if (message.showsError) fields.push_back("system error " + Number((long)message.lastError));
  for (const std::string& button : message.buttons) fields.push_back("[" + button + "]");

  int buttons = (int)message.buttons.size();
  // A message with no buttons needs no answer and returns 0 without taking one from the queue.
  int answer = buttons == 0 ? 0 : -1;
  std::string problem;
  if (buttons > 0) {
    if (answers_.messages.empty()) {
      problem = "no answer queued for message: " + message.title;
    } else {
      answer = answers_.messages.front();
      answers_.messages.pop_front();
      // A negative answer such as -1 for Esc passes as it is; only an index past the last button
      // is refused.
      if (answer >= buttons) {
        problem = "answer " + Number(answer) + " is no button of message: " + message.title;
        answer = -1;
      }
    }
  }
  fields.push_back("=" + Number(answer));
  out_.Line(fields);
  if (!problem.empty()) out_.Error(problem);
  return answer;
}

int ScriptFrontEnd::AskDialog(DialogModel& dialog) {
  int count = dialog.Count();
  out_.Line({"dialog", Number(dialog.x1), Number(dialog.y1), Number(dialog.x2), Number(dialog.y2), dialog.help,
             Number(count)});
  for (int i = 0; i < count; ++i) {
    const FarDialogItem& item = dialog.Item(i);
    out_.Line({"ditem", Number(i), DialogItemType(item.Type), Number(item.X1), Number(item.Y1),
               Number(item.X2), Number(item.Y2), Number(item.Focus), Number(item.Selected),
               Hex(item.Flags), Number(item.DefaultButton), dialog.Text(i)});
  }
  // Without a queued answer the dialog closes as by Esc.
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
    // Check boxes are set before fields, and the first failure stops the rest; earlier changes are
    // not undone here.
    if (!problem.empty()) break;
    if (dialog.SetChecked(index, selected) != DialogModel::Change::Done)
      problem = "dialog item " + Number(index) + " is no check box";
  }
  for (const auto& [index, text] : answer.fields) {
    if (!problem.empty()) break;
    DialogModel::Change change = dialog.SetText(index, text);
    if (change == DialogModel::Change::NoSuchItem) problem = "dialog item " + Number(index) + " is no edit field";
    else if (change == DialogModel::Change::NotFitting) problem = "text does not fit dialog item " + Number(index);
  }
  // Any problem turns the result into -1, whatever item the answer named.
  int result = problem.empty() ? answer.closingItem : -1;
  out_.Line({"dialogend", Number(result)});
  if (!problem.empty()) out_.Error(problem);
  return result;
}

int ScriptFrontEnd::OpenViewer(const FileRequest& file) {
  // Viewers take no answer: 1 when the file exists, 0 otherwise.
  int result = file.exists ? 1 : 0;
  if (file.origin == FileRequest::Host) {
    out_.Line({"hostviewer", file.file, "=" + Number(result)});
    return result;
  }
  out_.Line({"viewer", file.file, file.title, Number(file.x1), Number(file.y1), Number(file.x2),
             Number(file.y2), Number(file.flags), "=" + Number(result)});
  return result;
}

int ScriptFrontEnd::OpenEditor(const FileRequest& file) {
  // A host-origin editor takes no editor answer from the queue.
  if (file.origin == FileRequest::Host) {
    int result = file.exists ? 1 : 0;
    out_.Line({"hosteditor", file.file, "=" + Number(result)});
    return result;
  }
  // Without a queued answer the default is result 2, not modified, with nothing written.
  EditorAnswer answer;
  if (!answers_.editors.empty()) {
    answer = answers_.editors.front();
    answers_.editors.pop_front();
  }
  int result = answer.result;
  // A missing file gives an open error even though the answer was taken from the queue, and its
  // text is not written.
  if (!file.exists) {
    result = EEC_OPEN_ERROR;
  } else if (answer.writes) {
    // The answer stands for what the user typed and saved.
    std::string content = Utf8ToOemText(answer.text);
    FILE* stream = OpenFileStream(file.oemFile.c_str(), "wb");
    bool written = stream && fwrite(content.data(), 1, content.size(), stream) == content.size();
    // A failed close counts as a failed write, so data lost on close also gives an open error.
    if (stream && fclose(stream) != 0) written = false;
    if (!written) result = EEC_OPEN_ERROR;
  }
  out_.Line({"editor", file.file, file.title, Number(file.x1), Number(file.y1), Number(file.x2),
             Number(file.y2), Number(file.flags), Number(file.line), Number(file.column),
             "=" + Number(result)});
  return result;
}

void ScriptFrontEnd::PrintMenu(const char* which, const std::vector<MenuEntry>& entries) {
  out_.Line({"menu", which, std::to_string(entries.size())});
  // Only the disks menu adds a column with the entry's digit, or - when it has none.
  bool disks = std::string(which) == "disks";
  for (size_t i = 0; i < entries.size(); ++i) {
    std::vector<std::string> fields = {"menuitem", std::to_string(i)};
    if (disks) fields.push_back(entries[i].digit ? std::to_string(*entries[i].digit) : "-");
    fields.push_back(entries[i].text);
    out_.Line(fields);
  }
}

void ScriptFrontEnd::PrintInfo(const PluginView& view) {
  out_.Line({"info", "flags", Hex(view.flags)});
  out_.Line({"info", "title", OemToUtf8Text(view.title)});
  out_.Line({"info", "curdir", OemToUtf8Text(view.curDir)});
  out_.Line({"info", "format", OemToUtf8Text(view.format)});
  out_.Line({"info", "startmode", std::to_string(view.startPanelMode)});
  for (int mode = 0; mode < 10; ++mode) {
    if (!view.modes[mode]) continue;
    const ModeLayout& layout = *view.modes[mode];
    std::vector<std::string> fields = {"info", "mode", std::to_string(mode), layout.types,
                                       layout.widths, layout.fullScreen ? "fullscreen" : "-"};
    for (const auto& title : layout.titles) fields.push_back(title ? OemToUtf8Text(*title) : "<null>");
    out_.Line(fields);
  }
  for (int key = 0; key < 48; ++key) {
    if (!view.keyBar[key]) continue;
    // Slot 13 is row 1 and column 1, so it prints Ctrl+F2.
    out_.Line({"info", "key", std::string(kKeyRows[key / 12]) + "F" + std::to_string(key % 12 + 1),
               OemToUtf8Text(*view.keyBar[key])});
  }
}

void ScriptFrontEnd::PrintHelp(const HelpPage& page) {
  out_.Line({"help", page.topic, page.title});
  std::vector<std::vector<std::string>> links;
  for (const auto& line : page.lines) {
    std::string text;
    for (const HelpSegment& piece : line) {
      text += piece.text;
      // Links are collected while each line is joined, and are written only after the last
      // helpline, one per segment with a topic.
      if (!piece.topic.empty()) links.push_back({"helplink", piece.text, piece.topic});
    }
    out_.Line({"helpline", text});
  }
  for (const auto& link : links) out_.Line(link);
}
