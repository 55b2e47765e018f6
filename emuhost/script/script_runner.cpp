/*
 * Runs a parsed script one command at a time, turning each line into calls on the Host and records
 * on the Output. Runner holds the host, the front end and the line being run. Run points `line` at
 * the command before anything else, so that `Fail` can prefix its number. It then dispatches on
 * the verb to a helper that checks the rest of the line and calls the host, and lets the host
 * settle. RunScript feeds every line through Run, flushing after each one. At the end it reports
 * leftover answers, exits a still-running module and returns only the problems added during this
 * run.
 */
#include "emuhost/script/script_runner.h"

#include "emuhost/core/machine_setup.h"

#include <functional>
#include <map>

namespace {

struct Runner {
  Host& host;
  ScriptFrontEnd& front;
  const ScriptLine* line = nullptr;

  // Requires `line` to be set, which Run does before any helper can fail; the scripted-problem
  // tests count each such error as one problem.
  void Fail(const std::string& text) {
    front.Out().Error("line " + std::to_string(line->number) + ": " + text);
  }

  // Empty text means the fallback, so "open disks" is item 0. Otherwise the text must parse and be
  // non-negative: "3" gives 3, while "-1" or "x" fails with a message and returns false so the
  // caller skips the host call.
  bool OptionalNumber(const std::string& text, int fallback, int& value) {
    if (text.empty()) {
      value = fallback;
      return true;
    }
    if (ParseNumber(text, value) && value >= 0) return true;
    Fail("expected a number, not: " + text);
    return false;
  }

  // `rest` is taken by value because TakeWord removes the first word from it; for "plugins 2"
  // `from` becomes "plugins" and `rest` "2". Shortcut and findlist refuse any further text.
  void Open(std::string rest) {
    std::string from = TakeWord(rest);
    int item = 0;
    if (from == "disks" || from == "plugins") {
      if (OptionalNumber(rest, 0, item)) host.Open(from == "disks" ? OPEN_DISKMENU : OPEN_PLUGINSMENU, item);
    } else if (from == "shortcut" && rest.empty()) {
      host.Open(OPEN_SHORTCUT, 0);
    } else if (from == "findlist" && rest.empty()) {
      host.Open(OPEN_FINDLIST, 0);
    } else {
      Fail("expected: open disks [N] | open plugins [N] | open shortcut | open findlist");
    }
  }

  // Sides are 0 and 1, so "other" with the left side active lists side 1.
  void List(const std::string& rest) {
    int active = host.ActiveSide();
    if (rest.empty() || rest == "active") host.List(active);
    else if (rest == "other") host.List(1 - active);
    else if (rest == "left") host.List(0);
    else if (rest == "right") host.List(1);
    else Fail("expected: list [left|right|active|other]");
  }

  void Menu(const std::string& rest) {
    if (rest == "disks") front.PrintMenu("disks", host.ReadMenu(MenuKind::Disks));
    else if (rest == "plugins") front.PrintMenu("plugins", host.ReadMenu(MenuKind::Plugins));
    else if (rest == "config") front.PrintMenu("config", host.ReadMenu(MenuKind::Config));
    else Fail("expected: menu disks|plugins|config");
  }

  // A null view prints nothing, and no error is raised here.
  void Info() {
    if (const PluginView* view = host.ReadInfo()) front.PrintInfo(*view);
  }

  void Key(const std::string& rest) {
    KeyPress key;
    if (ParseKey(rest, key)) host.PressKey(key);
    else Fail("unknown key: " + rest);
  }

  // Mode 6 becomes the key '6' with PKF_CONTROL, the same press as "key Ctrl+6"; anything outside
  // 0..9 or unparsable fails.
  void View(const std::string& rest) {
    int mode = 0;
    if (ParseNumber(rest, mode) && mode >= 0 && mode <= 9)
      host.PressKey(KeyPress{'0' + mode, PKF_CONTROL});
    else
      Fail("expected: view 0..9");
  }

  void Enter(const std::string& rest) {
    // With a name, the cursor moves first and Enter is skipped if it cannot. No Fail is issued, so
    // any report of the missing name comes from the host.
    if (!rest.empty() && !host.MoveCursor(rest)) return;
    host.PressKey(KeyPress{kKeyEnter, 0});
  }

  void Configure(const std::string& rest) {
    int item = 0;
    if (OptionalNumber(rest, 0, item)) host.Configure(item);
  }

  void Help(const std::string& rest) {
    if (std::optional<HelpPage> page = host.ReadHelp(rest)) front.PrintHelp(*page);
  }

  // "answer" goes to ParseAnswer, while "field" and "check" go to ParseDialogDetail with their
  // verb. Both fill the front end's queue and explain a refusal through `error`.
  void Answer(const std::string& verb, const std::string& rest) {
    std::string error;
    bool parsed = verb == "answer" ? ParseAnswer(rest, front.Answers(), error)
                                   : ParseDialogDetail(verb, rest, front.Answers(), error);
    if (!parsed) Fail(error);
  }

  // Used for verbs whose argument is required; an empty rest prints the usage instead of calling
  // the host.
  void NeedsText(const std::string& rest, const char* usage, const std::function<void()>& action) {
    if (rest.empty()) Fail(std::string("expected: ") + usage);
    else action();
  }

  void NoArguments(const std::string& rest, const std::function<void()>& action) {
    if (!rest.empty()) Fail(line->verb + " takes no arguments");
    else action();
  }

  // Settle runs after every dispatched verb, including those that failed their own argument check.
  void Run(const ScriptLine& command) {
    line = &command;
    const std::string& verb = command.verb;
    const std::string& rest = command.rest;
    // Echo comes before the Running check, so it still works after exit.
    if (verb == "echo") {
      front.Out().Line({"echo", rest});
      return;
    }
    // Answers can still be queued after unload; RunScript then reports them as unused.
    if (verb == "answer" || verb == "field" || verb == "check") return Answer(verb, rest);
    if (verb == "fault") {
      std::string error;
      if (!InjectScriptFault(rest, error)) Fail(error);
      return;
    }
    // Returning the void Fail skips Settle, since an unloaded module has nothing to settle.
    if (!host.Running()) return Fail("the module is unloaded: " + verb);
    if (verb == "open") Open(rest);
    else if (verb == "close") NoArguments(rest, [&] { host.ClosePanel(); });
    else if (verb == "menu") Menu(rest);
    else if (verb == "list") List(rest);
    else if (verb == "info") NoArguments(rest, [&] { Info(); });
    else if (verb == "view") View(rest);
    else if (verb == "cursor") NeedsText(rest, "cursor NAME", [&] { host.MoveCursor(rest); });
    else if (verb == "select") NeedsText(rest, "select NAME|*", [&] { host.Select(rest, true); });
    else if (verb == "unselect") NeedsText(rest, "unselect NAME|*", [&] { host.Select(rest, false); });
    else if (verb == "enter") Enter(rest);
    else if (verb == "key") Key(rest);
    else if (verb == "tab") NoArguments(rest, [&] { host.PressKey(KeyPress{kKeyTab, 0}); });
    else if (verb == "cd") NeedsText(rest, "cd PATH", [&] { host.ChangeFolder(rest); });
    else if (verb == "copy") NoArguments(rest, [&] { host.PressKey(KeyPress{kKeyF5, 0}); });
    else if (verb == "move") NoArguments(rest, [&] { host.PressKey(KeyPress{kKeyF6, 0}); });
    else if (verb == "config") Configure(rest);
    else if (verb == "help") Help(rest);
    else if (verb == "exit") NoArguments(rest, [&] { host.Exit(); });
    else Fail("unknown command: " + verb);
    host.Settle();
  }
};

}  // namespace

int RunScript(Host& host, ScriptFrontEnd& front, const std::vector<ScriptLine>& script) {
  Output& out = front.Out();
  // Taken at the start so the result counts only this run's problems, not earlier ones on the same
  // Output.
  int before = out.Problems();
  Runner runner{host, front};
  for (const ScriptLine& line : script) {
    runner.Run(line);
    out.Flush();
  }
  // Each queued answer never taken by a question is one more problem.
  for (const std::string& unused : front.Answers().Unused()) out.Error("unused answer: " + unused);
  // A script without "exit" still shuts the module down; the tests show ClosePlugin and ExitFAR
  // appear here.
  if (host.Running()) host.Exit();
  out.Flush();
  return out.Problems() - before;
}
