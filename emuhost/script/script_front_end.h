// The scripted front end: shows everything as records on the Output (see
// README's Output) and answers the module's questions from the answers the
// script queued.
#pragma once

#include <vector>

#include "emuhost/core/front_end.h"
#include "emuhost/core/host.h"
#include "emuhost/script/answers.h"
#include "emuhost/script/output.h"

class ScriptFrontEnd : public FrontEnd {
 public:
  explicit ScriptFrontEnd(Output& output) : out_(output) {}

  AnswerQueue& Answers() { return answers_; }
  Output& Out() { return out_; }

  void Report(const std::vector<std::string>& record) override;
  void Problem(const std::string& text) override;
  void ShowPanel(int side, const Panel& panel) override;
  int AskMessage(const MessageRequest& message) override;
  int AskDialog(DialogModel& dialog) override;
  int OpenViewer(const FileRequest& file) override;
  int OpenEditor(const FileRequest& file) override;
  void SaveScreen(int) override {}
  void RestoreScreen(int) override {}

  // The records of the script's own commands "menu" and "info".
  void PrintMenu(const char* which, const std::vector<MenuEntry>& entries);
  void PrintInfo(const PluginView& view);
  // "help TOPIC TITLE", a "helpline TEXT" per line, then a "helplink TEXT
  // TOPIC" per link.
  void PrintHelp(const HelpPage& page);

 private:
  Output& out_;
  AnswerQueue answers_;
};
