// The host driven by scripts against the stub module, which calls each host
// service on cue; the records are compared with the documented forms.
#include <gtest/gtest.h>

#include <sstream>

#include "emuhost/core/host.h"
#include "emuhost/script/script_front_end.h"
#include "emuhost/script/script_runner.h"
#include "tests/test_machine.h"

namespace {

// Lines written with '|' for TAB, joined with line ends.
std::string Lines(std::initializer_list<const char*> lines) {
  // Each '|' becomes a TAB, and every line gets its own line end, including the last.
  std::string text;
  for (const char* line : lines) {
    for (const char* c = line; *c; ++c) text += *c == '|' ? '\t' : *c;
    text += '\n';
  }
  return text;
}

// The stub's panel record and its four items as first listed after opening, written with '|' for
// TAB.
const char* const kStubListing[] = {
    "panel|left|plugin| Stub ||3|N,S,D,T|0,10,8,5", "item|>-|..|..|0|0x10",
    "item|--|one.txt|C:\\A\\one.txt|10|0x20|D1|<null>", "item|--|Ünï.txt|C:\\B\\Ünï.txt|20|0x20",
    "item|--|Dir|C:\\Dir|0|0x10"};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class HostWithStub : public ::testing::Test {
 protected:
  // The TestMachine lives for the whole fixture, so files and folders made in a test exist before
  // Run starts the host.
  HostWithStub() : machine_(emu::MachineDesc("win98")) {}

  std::string Run(const std::string& script, const char* language = "English") {
    std::ostringstream out, diagnostics;
    int problems = 0;
    {
      Output output(out, diagnostics);
      ScriptFrontEnd front(output);
      Host host(front);
      std::string error;
      // EXPECT rather than ASSERT, so a failed start is reported and the script still runs.
      EXPECT_TRUE(host.Start(STUB_MODULE, language, error)) << error;
      std::istringstream in(script);
      problems = RunScript(host, front, ReadScript(in));
    }
    // Kept in fields so tests can check the problem count and the diagnostics stream after
    // comparing the output.
    problems_ = problems;
    diagnostics_ = diagnostics.str();
    return out.str();
  }

  // The output between the opening listing and the closing calls.
  std::string RunOpened(const std::string& script) {
    // Every script here starts by opening the stub from the plug-ins menu, and the known opening
    // records are then cut off.
    std::string out = Run("open plugins\n" + script);
    std::string head = Lines({"call|SetStartupInfo", "call|OpenPlugin|left|OPEN_PLUGINSMENU|0|=handle",
                              "call|ProcessEvent|left|FE_REDRAW|=0"});
    for (const char* line : kStubListing) head += Lines({line});
    EXPECT_EQ(out.substr(0, head.size()), head);
    // The panel is still open at the end unless the script closed it.
    std::string tail = Lines({"call|ClosePlugin|left", "call|ExitFAR"});
    // A script that closed the panel ends with ExitFAR alone, without ClosePlugin.
    if (!EndsWith(out, tail)) tail = Lines({"call|ExitFAR"});
    EXPECT_TRUE(EndsWith(out, tail)) << out;
    // Guards the substr length against wrapping below zero; the whole output is returned so the
    // failed expectations show it.
    if (out.size() < head.size() + tail.size()) return out;
    return out.substr(head.size(), out.size() - head.size() - tail.size());
  }

  TestMachine machine_;
  int problems_ = 0;
  std::string diagnostics_;
};

// Starting must fail with the name of the missing export, leave the host unloaded and write
// nothing to the output.
TEST(ModuleLoading, RefusesAModuleMissingAnExportNamingIt) {
  TestMachine machine(emu::MachineDesc("win98"));
  std::ostringstream out, diagnostics;
  Output output(out, diagnostics);
  ScriptFrontEnd front(output);
  Host host(front);
  std::string error;
  EXPECT_FALSE(host.Start(STUB_WITHOUT_KEYS, "English", error));
  EXPECT_EQ(error, "missing export: ProcessKey");
  EXPECT_FALSE(host.Running());
  EXPECT_EQ(out.str(), "");
}

TEST_F(HostWithStub, MenusShowTheModulesEntriesInTheChosenLanguage) {
  const std::string english = Lines({"call|SetStartupInfo", "menu|disks|1", "menuitem|0|7|Stub disks",
                                     "menu|plugins|1", "menuitem|0|Stub", "menu|config|1",
                                     "menuitem|0|Stub settings", "call|ExitFAR"});
  EXPECT_EQ(Run("menu disks\nmenu plugins\nmenu config\n"), english);
  // No Russian entries exist, so the English ones are shown; German has its own plug-ins entry.
  EXPECT_EQ(Run("menu disks\nmenu plugins\nmenu config\n", "Russian"), english);  // falls back
  EXPECT_EQ(Run("menu plugins\n", "German"),
            Lines({"call|SetStartupInfo", "menu|plugins|1", "menuitem|0|Attrappe", "call|ExitFAR"}));
  EXPECT_EQ(problems_, 0);
}

// The find list returns INVALID_HANDLE_VALUE, so no panel is drawn and no ClosePlugin follows.
TEST_F(HostWithStub, OpensFromEveryMenuButTheFindList) {
  struct Case {
    const char* script;
    const char* openLine;
    bool panel;
  } cases[] = {
      {"open disks\n", "call|OpenPlugin|left|OPEN_DISKMENU|0|=handle", true},
      {"open plugins 0\n", "call|OpenPlugin|left|OPEN_PLUGINSMENU|0|=handle", true},
      {"open shortcut\n", "call|OpenPlugin|left|OPEN_SHORTCUT|0|=handle", true},
      {"open findlist\n", "call|OpenPlugin|left|OPEN_FINDLIST|0|=INVALID_HANDLE_VALUE", false},
  };
  for (const Case& c : cases) {
    std::string expected = Lines({"call|SetStartupInfo", c.openLine});
    if (c.panel) {
      expected += Lines({"call|ProcessEvent|left|FE_REDRAW|=0"});
      for (const char* line : kStubListing) expected += Lines({line});
      expected += Lines({"call|ClosePlugin|left"});
    }
    expected += Lines({"call|ExitFAR"});
    EXPECT_EQ(Run(c.script), expected) << c.script;
    EXPECT_EQ(problems_, 0) << c.script;
  }
  // The disks menu has a single entry, so index 1 is out of range and counts as exactly one
  // problem.
  std::string missing = Run("open disks 1\n");
  EXPECT_NE(missing.find("error\tdisks menu has no entry 1 of the module\n"), std::string::npos);
  EXPECT_EQ(problems_, 1);
}

TEST_F(HostWithStub, MessageTakesQueuedAnswersAndReportsMissingOnes) {
  // The four F2 presses take, in order: button 1; Esc, giving -1; nothing queued, giving -1 with
  // an error; button 2, which the two-button message lacks, giving -1 with an error. That makes
  // two problems.
  EXPECT_EQ(RunOpened("answer message 1\nkey F2\nanswer message esc\nkey F2\nkey F2\nanswer message 2\nkey F2\n"),
            Lines({"message|1|Stub|Proceed?|[Yes]|[No]|=1", "message|0|Stub|answered 1|=0",
                   "call|ProcessKey|left|F2|0x71|0|=1",
                   "message|1|Stub|Proceed?|[Yes]|[No]|=-1", "message|0|Stub|answered -1|=0",
                   "call|ProcessKey|left|F2|0x71|0|=1",
                   "message|1|Stub|Proceed?|[Yes]|[No]|=-1", "error|no answer queued for message: Stub",
                   "message|0|Stub|answered -1|=0", "call|ProcessKey|left|F2|0x71|0|=1",
                   "message|1|Stub|Proceed?|[Yes]|[No]|=-1", "error|answer 2 is no button of message: Stub",
                   "message|0|Stub|answered -1|=0", "call|ProcessKey|left|F2|0x71|0|=1"}));
  EXPECT_EQ(problems_, 2);
  // Errors also reach the diagnostics stream, not only the output.
  EXPECT_NE(diagnostics_.find("no answer queued for message: Stub"), std::string::npos);
}

TEST_F(HostWithStub, ErrorTypeMessageShowsTheSystemError) {
  EXPECT_EQ(RunOpened("answer message 0\nkey F11\n"),
            Lines({"message|3|Stub|Failed|system error 5|[OK]|=0", "call|ProcessKey|left|F11|0x7A|0|=1"}));
}

TEST_F(HostWithStub, DialogAppliesTheAnswerOrCountsAsEsc) {
  const std::string items = Lines({"dialog|-1|-1|40|8|StubHelp|6", "ditem|0|DOUBLEBOX|5|1|0|0|0|0|0x0|0|Stub dialog",
                                   "ditem|1|EDIT|5|2|0|0|0|0|0x0|0|start", "ditem|2|FIXEDIT|5|3|5|0|0|0|0x0|0|1",
                                   "ditem|3|CHECKBOX|5|4|0|0|0|0|0x0|0|Check",
                                   "ditem|4|BUTTON|5|5|0|0|0|0|0x4000|1|OK",
                                   "ditem|5|BUTTON|5|6|0|0|0|0|0x0|0|Cancel"});
  // The answer picks item 4 and sets check 3 and field 1. The following "field 2=9" line adds to
  // the same queued answer. The stub echoes the result, both fields and the check state in its
  // Result message.
  EXPECT_EQ(RunOpened("answer dialog 4 check 3=1 field 1=C:\\RECYCLED; Ü\nfield 2=9\nkey F7\n"),
            items + Lines({"dialogend|4", "message|0|Result|4|C:\\RECYCLED; Ü|9|1|=0",
                           "call|ProcessKey|left|F7|0x76|0|=1"}));
  EXPECT_EQ(problems_, 0);
  // Each refused answer ends the dialog with -1 and leaves the original field values, "start", "1"
  // and check 0, costing one problem.
  struct Case {
    const char* answer;
    const char* error;
  } refused[] = {
      {"", "error|no answer queued for dialog: 6 items"},
      {"answer dialog 4 field 2=12\n", "error|text does not fit dialog item 2"},
      {"answer dialog 4 field 3=x\n", "error|dialog item 3 is no edit field"},
      {"answer dialog 4 check 1=1\n", "error|dialog item 1 is no check box"},
      {"answer dialog 6\n", "error|dialog has no item 6"},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(RunOpened(std::string(c.answer) + "key F7\n"),
              items + Lines({"dialogend|-1", c.error, "message|0|Result|-1|start|1|0|=0",
                             "call|ProcessKey|left|F7|0x76|0|=1"}))
        << c.answer;
    EXPECT_EQ(problems_, 1) << c.answer;
  }
}

// With nothing selected, the item under the cursor counts unless it is "..". A selection wins over
// the cursor, as the last case shows: End moves the cursor to Dir, yet only one.txt is reported.
TEST_F(HostWithStub, PanelInfoHoldsTheSelectionOrTheItemUnderTheCursorButNeverTheDots) {
  struct Case {
    const char* script;
    const char* selected;
  } cases[] = {
      {"key F8\n", "selected 0"},
      {"cursor Ünï.txt\nkey F8\n", "selected 1|C:\\B\\Ünï.txt"},
      {"cursor C:\\A\\one.txt\nkey F8\n", "selected 1|C:\\A\\one.txt"},
      {"select *\nkey F8\n", "selected 3|C:\\A\\one.txt|C:\\B\\Ünï.txt|C:\\Dir"},
      {"select Dir\nselect one.txt\nunselect Dir\nkey End\nkey F8\n", "selected 1|C:\\A\\one.txt"},
  };
  for (const Case& c : cases) {
    std::string out = RunOpened(c.script);
    std::string expected = "message\t0\tPanelInfo\titems 4\t" + Lines({c.selected});
    // The trailing line end is dropped so the match can continue into the rest of the same record.
    expected.pop_back();
    EXPECT_NE(out.find(expected), std::string::npos) << c.script << out;
    // The other half of the PanelInfo record must hold in every case, whatever is selected.
    EXPECT_NE(out.find("\tmode 3 N,S,D,T\tcurdir \tplugin 1 focus 1\tother C:\\ plugin 0\t=0\n"),
              std::string::npos)
        << out;
  }
}

// F9 makes the stub update and redraw both panels. The relisted left panel keeps one.txt selected
// and the cursor on Ünï.txt, and FE_REDRAW is sent before that listing.
TEST_F(HostWithStub, UpdateKeepsTheSelectionAndRedrawSendsFeRedrawFirst) {
  std::string expected = Lines({"control|FCTL_UPDATEPANEL|1|=1", "control|FCTL_REDRAWPANEL|0|=1",
                                "call|ProcessEvent|left|FE_REDRAW|=0", kStubListing[0], "item|--|..|..|0|0x10",
                                "item|-*|one.txt|C:\\A\\one.txt|10|0x20|D1|<null>",
                                "item|>-|Ünï.txt|C:\\B\\Ünï.txt|20|0x20", kStubListing[4],
                                "control|FCTL_UPDATEANOTHERPANEL|0|=1", "control|FCTL_REDRAWANOTHERPANEL|0|=1",
                                "panel|right|file|C:\\|C:\\|2|N,S,D,T|0,10,8,5",
                                "call|ProcessKey|left|F9|0x78|0|=1"});
  EXPECT_EQ(RunOpened("select one.txt\ncursor Ünï.txt\nkey F9\n"), expected);
}

TEST_F(HostWithStub, CloseRequestClosesThePanelOnceTheKeyReturns) {
  // Gives the file panel left after closing a folder to list.
  machine_.Folder('C', "Temp");
  // ClosePlugin appears only after the ProcessKey record that asked for it. "list" then prints the
  // same file panel a second time.
  EXPECT_EQ(RunOpened("key F10\nlist\n"),
            Lines({"control|FCTL_CLOSEPLUGIN|C:\\|=1", "call|ProcessKey|left|F10|0x79|0|=1",
                   "call|ClosePlugin|left", "panel|left|file|C:\\|C:\\|2|N,S,D,T|0,10,8,5",
                   "item|>-|Temp|Temp|0|0x10", "panel|left|file|C:\\|C:\\|2|N,S,D,T|0,10,8,5",
                   "item|>-|Temp|Temp|0|0x10"}));
}

// Entering Dir goes through SetDirectory because ProcessKey returned 0. The first ".." returns to
// the stub's root, and the second, at the root, closes the plug-in and shows the file panel.
TEST_F(HostWithStub, DotsAtTheRootLeaveThePluginAndFoldersGoThroughSetDirectory) {
  EXPECT_EQ(RunOpened("enter Dir\nenter ..\nenter ..\n"),
            Lines({"call|ProcessKey|left|Enter|0xD|0|=0", "call|SetDirectory|left|C:\\Dir|0|=1",
                   "call|ProcessEvent|left|FE_REDRAW|=0", "panel|left|plugin| Stub>C:\\Dir |C:\\Dir|3|N,S,D,T|0,10,8,5",
                   "item|>-|..|..|0|0x10", "item|--|inner.txt|C:\\Dir\\inner.txt|5|0x20",
                   "call|ProcessKey|left|Enter|0xD|0|=0", "call|SetDirectory|left|..|0|=1",
                   "call|ProcessEvent|left|FE_REDRAW|=0", kStubListing[0], kStubListing[1], kStubListing[2],
                   kStubListing[3], kStubListing[4], "call|ProcessKey|left|Enter|0xD|0|=0",
                   "call|ClosePlugin|left", "panel|left|file|C:\\|C:\\|2|N,S,D,T|0,10,8,5"}));
}

// "view 6" and "key Ctrl+4" give the same sequence: ProcessKey, FE_CHANGEVIEWMODE with the new
// column types, then a redraw in the new mode.
TEST_F(HostWithStub, ViewModeChangeTellsTheModuleTheNewColumnTypes) {
  std::string out = RunOpened("view 6\nkey Ctrl+4\n");
  EXPECT_EQ(out, Lines({"call|ProcessKey|left|Ctrl+6|0x36|1|=0", "call|ProcessEvent|left|FE_CHANGEVIEWMODE|N,C0|=0",
                        "call|ProcessEvent|left|FE_REDRAW|=0", "panel|left|plugin| Stub ||6|N,C0|0,10",
                        kStubListing[1], kStubListing[2], kStubListing[3], kStubListing[4],
                        "call|ProcessKey|left|Ctrl+4|0x34|1|=0",
                        "call|ProcessEvent|left|FE_CHANGEVIEWMODE|N,S,D,T|=0", "call|ProcessEvent|left|FE_REDRAW|=0",
                        "panel|left|plugin| Stub ||4|N,S,D,T|0,10,8,5", kStubListing[1], kStubListing[2],
                        kStubListing[3], kStubListing[4]}));
}

TEST_F(HostWithStub, InfoShowsPresentationAndKeyBarTellingEmptyFromNull) {
  EXPECT_EQ(RunOpened("info\n"),
            Lines({"info|flags|0x48", "info|title| Stub ", "info|curdir|", "info|format|Stub", "info|startmode|51",
                   "info|mode|6|N,C0|0,10|-|Name|Where", "info|key|F7|Ask", "info|key|Alt+F3|"}));
}

// The first F4 is answered with a modified text; the second has no answer queued. Each screen
// saved around an editor is restored once.
TEST_F(HostWithStub, ViewerEditorAndScreensAreRecordedWithResults) {
  machine_.File('C', "stub.txt", "old");
  EXPECT_EQ(RunOpened("key F3\nanswer editor modified new text\nkey F4\nkey F4\n"),
            Lines({"viewer|C:\\stub.txt|Stub view|0|0|-1|-1|0|=1", "call|ProcessKey|left|F3|0x72|0|=1",
                   "savescreen|0|0|-1|-1|=1", "editor|C:\\stub.txt|Stub edit|0|0|-1|-1|0|0|0|=1",
                   "message|0|Stub|edited 1|=0", "restorescreen|1", "call|ProcessKey|left|F4|0x73|0|=1",
                   "savescreen|0|0|-1|-1|=2", "editor|C:\\stub.txt|Stub edit|0|0|-1|-1|0|0|0|=2",
                   "message|0|Stub|edited 2|=0", "restorescreen|2", "call|ProcessKey|left|F4|0x73|0|=1"}));
  // The edited text from the queued answer is what ends up in the file.
  EXPECT_EQ(machine_.Read('C', "stub.txt"), "new text");
}

// A screen restored twice, or saved and not restored by the end of the
// action, is a problem of the script.
TEST_F(HostWithStub, ScreensAreRestoredOnceEach) {
  // The stub saves two screens and restores screen 1 twice. The second restore is an error at
  // once, and screen 2 is reported after ProcessKey returns, making two problems.
  EXPECT_EQ(RunOpened("key F12\n"),
            Lines({"savescreen|0|0|-1|-1|=1", "savescreen|0|0|9|9|=2", "restorescreen|1",
                   "restorescreen|1", "error|screen 1 restored but not saved, or restored twice",
                   "call|ProcessKey|left|F12|0x7B|0|=1", "error|screen 2 saved and never restored"}));
  EXPECT_EQ(problems_, 2);
}

TEST_F(HostWithStub, KeysTheModuleLeavesViewATemporaryCopyFromGetFiles) {
  // F3 and F4 return 0, so the host copies the item through GetFiles into a new temporary folder
  // each time and opens its own viewer or editor on that copy.
  std::string out = RunOpened("enter Dir\ncursor inner.txt\nkey F3\nkey F4\n");
  EXPECT_NE(out.find(Lines({"call|ProcessKey|left|F3|0x72|0|=0",
                            "call|GetFiles|left|0|C:\\TEMP\\FarHost1|4|C:\\Dir\\inner.txt|=1",
                            "hostviewer|C:\\TEMP\\FarHost1\\inner.txt|=1", "call|ProcessKey|left|F4|0x73|0|=0",
                            "call|GetFiles|left|0|C:\\TEMP\\FarHost2|8|C:\\Dir\\inner.txt|=1",
                            "hosteditor|C:\\TEMP\\FarHost2\\inner.txt|=1"})),
            std::string::npos)
      << out;
  // No temporary folder is left on C: after the run.
  EXPECT_EQ(GetFileAttributesA("C:\\TEMP"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(HostWithStub, CopyAndMoveCallGetFilesAndPutFilesWithTheOtherPanel) {
  machine_.File('C', "Temp/a.txt", "a");
  machine_.File('C', "Temp/b.txt", "bb");
  std::string out = RunOpened(
      "tab\ncd C:\\Temp\\\ncursor a.txt\nkey F3\ntab\nselect one.txt\ncopy\ntab\nselect a.txt\nselect b.txt\nmove\n");
  EXPECT_NE(out.find("\nhostviewer\tC:\\Temp\\a.txt\t=1\n"), std::string::npos) << out;
  EXPECT_NE(out.find(Lines({"call|ProcessKey|left|F5|0x74|0|=0",
                            "call|GetFiles|left|0|C:\\Temp|0|C:\\A\\one.txt|=1",
                            "call|ProcessEvent|left|FE_REDRAW|=0"})),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(Lines({"active|right", "call|PutFiles|left|1|0|a.txt|b.txt|=1",
                            "panel|right|file|C:\\Temp|C:\\Temp|2|N,S,D,T|0,10,8,5", "item|--|..|..|0|0x10",
                            "item|>-|a.txt|a.txt|1|0x20", "item|--|b.txt|b.txt|2|0x20"})),
            std::string::npos)
      << out;
  EXPECT_EQ(problems_, 0) << out;
}

TEST_F(HostWithStub, ConfigureCallsTheModuleWithTheMenuItem) {
  // "config" without a number calls Configure(0), whose dialog takes the queued answer;
  // Configure(1) returns 0 without a dialog.
  std::string out = Run("answer dialog 1\nconfig\nconfig 1\n");
  EXPECT_NE(out.find(Lines({"dialogend|1", "call|Configure|0|=1", "call|Configure|1|=0", "call|ExitFAR"})),
            std::string::npos)
      << out;
  EXPECT_EQ(problems_, 0);
}

TEST_F(HostWithStub, ScriptProblemsAreReportedAndCounted) {
  std::string out = Run("frobnicate\nkey Hyper+F1\nanswer message 0\nanswer dialog 3\nexit\nlist\n");
  EXPECT_EQ(out, Lines({"call|SetStartupInfo", "error|line 1: unknown command: frobnicate",
                        "error|line 2: unknown key: Hyper+F1", "call|ExitFAR",
                        "error|line 6: the module is unloaded: list", "error|unused answer: message 0",
                        "error|unused answer: dialog 3"}));
  EXPECT_EQ(problems_, 5);
  // In the diagnostics stream, each error carries the "farhost: " prefix.
  EXPECT_NE(diagnostics_.find("farhost: unused answer: dialog 3\n"), std::string::npos);
}

}  // namespace
