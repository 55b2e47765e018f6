// The core driven through its seam: a fake front end records what it is
// asked to show and answers as a person would, against the stub module
// (testdata/stub_module.cpp), which calls each service on cue.
#include "emuhost/core/host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_machine.h"

namespace {

// Stands in for the front end. Each seam call is appended to calls as one text line, so tests can
// compare the exact sequence, and the structured data (records, messages, problems) is kept for
// closer checks.
struct FakeFrontEnd : FrontEnd {
  std::vector<std::string> calls;  // one line per seam call
  std::vector<std::vector<std::string>> records;
  std::vector<MessageRequest> messages;
  std::vector<std::string> problems;
  // These are the canned answers: messageAnswer for questions with buttons, dialogAnswer from
  // every dialog, editorAnswer from every editor. Tests set them before pressing the key that
  // asks.
  int messageAnswer = 0, dialogAnswer = -1, editorAnswer = EEC_MODIFIED;
  std::string dialogText;  // typed into the first edit item

  void Report(const std::vector<std::string>& record) override {
    records.push_back(record);
    std::string line = "report";
    for (const std::string& field : record) line += " " + field;
    calls.push_back(line);
  }
  void Problem(const std::string& text) override {
    problems.push_back(text);
    calls.push_back("problem " + text);
  }
  void ShowPanel(int side, const Panel& panel) override {
    std::string line = "panel " + std::to_string(side) + " " + OemTitle(panel) + " mode " +
                       std::to_string(panel.viewMode) + " items " + std::to_string(panel.items.Count()) +
                       " cursor " + std::to_string(panel.cursor);
    calls.push_back(line);
  }
  // A notice without buttons always answers 0; a question gets messageAnswer as it is set, even
  // past its last button.
  int AskMessage(const MessageRequest& message) override {
    messages.push_back(message);
    calls.push_back("message " + message.title + " buttons " + std::to_string(message.buttons.size()));
    return message.buttons.empty() ? 0 : messageAnswer;
  }
  // Acts as a person would: types dialogText into the first edit item only and expects the model
  // to accept it, then ticks every check box before giving the preset answer.
  int AskDialog(DialogModel& dialog) override {
    calls.push_back("dialog " + std::to_string(dialog.Count()) + " " + dialog.help);
    for (int i = 0; i < dialog.Count(); ++i) {
      if (DialogModel::IsEdit(dialog.Item(i).Type) && !dialogText.empty()) {
        EXPECT_EQ(dialog.SetText(i, dialogText), DialogModel::Change::Done);
        break;
      }
    }
    for (int i = 0; i < dialog.Count(); ++i)
      if (DialogModel::IsCheck(dialog.Item(i).Type)) dialog.SetChecked(i, 1);
    return dialogAnswer;
  }
  // The viewer reports success exactly when the file it is given exists.
  int OpenViewer(const FileRequest& file) override {
    calls.push_back(std::string(file.origin == FileRequest::Host ? "hostviewer " : "viewer ") + file.file +
                    (file.exists ? " exists" : " missing"));
    return file.exists;
  }
  int OpenEditor(const FileRequest& file) override {
    calls.push_back(std::string(file.origin == FileRequest::Host ? "hosteditor " : "editor ") + file.file +
                    (file.exists ? " exists" : " missing"));
    return editorAnswer;
  }
  void SaveScreen(int handle) override { calls.push_back("save " + std::to_string(handle)); }
  void RestoreScreen(int handle) override { calls.push_back("restore " + std::to_string(handle)); }

  static std::string OemTitle(const Panel& panel) { return "[" + panel.Title() + "]"; }

  // The lines of the last notice (a message without buttons).
  std::vector<std::string> LastNotice() const {
    // Searches from the newest message back, so questions asked after the last notice do not hide
    // it; the title comes first, then the body lines.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
      if (it->buttons.empty()) {
        std::vector<std::string> lines = {it->title};
        lines.insert(lines.end(), it->lines.begin(), it->lines.end());
        return lines;
      }
    return {};
  }
  bool Called(const std::string& line) const {
    for (const std::string& call : calls)
      if (call == line) return true;
    return false;
  }
};

class HostCore : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the test machine and front_ exist before host_
  // takes front_. Each HostCore test then begins with the stub started in English and its panel
  // opened as if from the plugins menu.
  HostCore() : machine_(emu::MachineDesc("win98")), host_(front_) {
    std::string error;
    EXPECT_TRUE(host_.Start(STUB_MODULE, "English", error)) << error;
    host_.Open(OPEN_PLUGINSMENU, 0);
  }
  void Key(int code) {
    host_.PressKey(KeyPress{code, 0});
    host_.Settle();
  }

  TestMachine machine_;
  FakeFrontEnd front_;
  Host host_;
};

TEST_F(HostCore, OpeningShowsThePanelThroughTheFrontEnd) {
  // The test fixes this order: startup info, then the open, then a redraw event, and only then the
  // panel sent to the front end.
  EXPECT_EQ(front_.calls, (std::vector<std::string>{"report call SetStartupInfo",
                                                     "report call OpenPlugin left OPEN_PLUGINSMENU 0 =handle",
                                                     "report call ProcessEvent left FE_REDRAW =0",
                                                     "panel 0 [ Stub ] mode 3 items 4 cursor 0"}));
  const Panel& panel = host_.PanelAt(0);
  EXPECT_TRUE(panel.IsPlugin());
  EXPECT_TRUE(panel.items.IsDots(0));
  EXPECT_EQ(panel.items.Name(1), "C:\\A\\one.txt");
  ASSERT_EQ(panel.items.ColumnCount(1), 2);
  EXPECT_STREQ(panel.items.Column(1, 0), "D1");
  // The item has two column slots, but the second is null rather than an empty string.
  EXPECT_EQ(panel.items.Column(1, 1), nullptr);
  EXPECT_EQ(host_.ReadMenu(MenuKind::Disks).at(0).digit, 7);
  EXPECT_EQ(host_.ReadMenu(MenuKind::Plugins).at(0).digit, std::nullopt);
}

TEST_F(HostCore, TheFrontEndsAnswersReachTheModuleAndBadOnesCountAsEsc) {
  struct Case {
    int answer;
    const char* notice;
  } cases[] = {{1, "answered 1"}, {0, "answered 0"}, {-1, "answered -1"}, {2, "answered -1"}, {99, "answered -1"}};
  for (const Case& c : cases) {
    front_.messageAnswer = c.answer;
    Key(0x71);  // F2: a question, then a notice of the answer
    EXPECT_EQ(front_.LastNotice(), (std::vector<std::string>{"Stub", c.notice})) << c.answer;
  }
  // The first message recorded is the question from the first F2.
  const MessageRequest& question = front_.messages.front();
  EXPECT_EQ(question.flags, (unsigned)FMSG_WARNING);
  EXPECT_EQ(question.lines, std::vector<std::string>{"Proceed?"});
  EXPECT_EQ(question.buttons, (std::vector<std::string>{"Yes", "No"}));

  Key(0x7A);  // F11: an error message carries the last error
  EXPECT_TRUE(front_.messages.back().showsError);
  EXPECT_EQ(front_.messages.back().lastError, 5u);
}

TEST_F(HostCore, DialogEditsMadeInTheModelReachTheModule) {
  front_.dialogText = "Ünï";
  front_.dialogAnswer = 4;
  Key(0x76);  // F7: the dialog, then a notice of what came back
  EXPECT_TRUE(front_.Called("dialog 6 StubHelp"));
  // The notice echoes the answer 4 and the typed text, so both crossed the seam back to the
  // module.
  EXPECT_EQ(front_.LastNotice(), (std::vector<std::string>{"Result", "4", "Ünï", "1", "1"}));

  // Six items are numbered 0 to 5, so 6 names no item.
  front_.dialogAnswer = 6;  // no such item: Esc
  Key(0x76);
  EXPECT_EQ(front_.LastNotice().at(1), "-1");
}

TEST(DialogModel, RefusesTextsThatDoNotFitAndItemsOfTheWrongType) {
  TestMachine machine(emu::MachineDesc("win98"));
  FarDialogItem items[3] = {};
  items[0].Type = DI_EDIT;
  items[1].Type = DI_FIXEDIT;
  // A fixed edit holds X2 - X1 + 1 characters: 12 - 10 + 1 = 3, so "abc" fits and "abcd" does not.
  items[1].X1 = 10, items[1].X2 = 12;  // three characters
  items[2].Type = DI_CHECKBOX;
  DialogModel dialog(-1, -1, 30, 6, nullptr, items, 3);
  // A plain edit takes 511 characters and refuses 512.
  EXPECT_EQ(dialog.SetText(0, std::string(511, 'x')), DialogModel::Change::Done);
  EXPECT_EQ(dialog.SetText(0, std::string(512, 'x')), DialogModel::Change::NotFitting);
  EXPECT_EQ(dialog.SetText(1, "abc"), DialogModel::Change::Done);
  EXPECT_EQ(dialog.SetText(1, "abcd"), DialogModel::Change::NotFitting);
  // Text goes only to edit items; a check box and index 3, past the three items, both give
  // NoSuchItem.
  EXPECT_EQ(dialog.SetText(2, "x"), DialogModel::Change::NoSuchItem);
  EXPECT_EQ(dialog.SetText(3, "x"), DialogModel::Change::NoSuchItem);
  EXPECT_EQ(dialog.SetChecked(0, 1), DialogModel::Change::NoSuchItem);
  EXPECT_EQ(dialog.SetChecked(2, 1), DialogModel::Change::Done);
  // Changes stay in the model until WriteBack copies them into the items.
  dialog.WriteBack(items);
  EXPECT_EQ(std::string(items[0].Data), std::string(511, 'x'));
  EXPECT_STREQ(items[1].Data, "abc");
  EXPECT_EQ(items[2].Selected, 1);
}

TEST_F(HostCore, ScreensViewerAndEditorGoToTheFrontEnd) {
  machine_.File('C', "stub.txt", "text");
  Key(0x72);  // F3: the module's viewer
  Key(0x73);  // F4: the editor between a screen save and its restore
  std::vector<std::string> seam;
  // Keeps only the seam calls by dropping lines that start with report, message or panel.
  for (const std::string& call : front_.calls)
    if (call.rfind("report", 0) != 0 && call.rfind("message", 0) != 0 && call.rfind("panel", 0) != 0)
      seam.push_back(call);
  EXPECT_EQ(seam, (std::vector<std::string>{"viewer C:\\stub.txt exists", "save 1", "editor C:\\stub.txt exists",
                                            "restore 1"}));
  EXPECT_EQ(front_.LastNotice(), (std::vector<std::string>{"Stub", "edited 1"}));

  // Inside its folder the stub leaves F3 to the host, which extracts a copy.
  host_.MoveCursor("Dir");
  Key(0x0D);
  host_.MoveCursor("inner.txt");
  Key(0x72);
  EXPECT_TRUE(front_.Called("hostviewer C:\\TEMP\\FarHost1\\inner.txt exists"));
}

TEST_F(HostCore, KeysMoveTheCursorAndTheSelectionInTheCore) {
  const Panel& panel = host_.PanelAt(0);
  Key(0x2D);  // Ins on ".." only moves down
  EXPECT_EQ(panel.items.SelectedCount(), 0);
  Key(0x2D);
  Key(0x2D);
  EXPECT_TRUE(panel.items.Selected(1));
  EXPECT_TRUE(panel.items.Selected(2));
  // Each Ins selects the item and steps down, so two more presses select items 1 and 2 and leave
  // the cursor on item 3.
  EXPECT_EQ(panel.cursor, 3);
  Key(0x23);  // End
  Key(0x26);  // Up
  // With four items, End puts the cursor on 3 and Up moves it to 2.
  EXPECT_EQ(panel.cursor, 2);
  Key(0x09);  // Tab
  EXPECT_EQ(host_.ActiveSide(), 1);
  // Switching sides is reported as a record naming the side now active.
  EXPECT_EQ(front_.records.back(), (std::vector<std::string>{"active", "right"}));
  EXPECT_TRUE(front_.problems.empty());
}

}  // namespace
