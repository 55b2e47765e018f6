// The full-screen front end: draws the two panels, menus, dialogs, message
// boxes, the viewer and the editor with ncurses and reads keys. It shows and
// asks only; every key that means something to the panels goes to the core.
#pragma once

#include <string>
#include <vector>

#include "emuhost/core/front_end.h"
#include "emuhost/core/host.h"

class ScreenFrontEnd : public FrontEnd {
 public:
  ScreenFrontEnd();
  ~ScreenFrontEnd() override;

  // Runs until F10 (or the end of input); then the host is exited.
  int Run(Host& host);

  void Report(const std::vector<std::string>&) override {}
  void Problem(const std::string& text) override { status_ = text; }
  void ShowPanel(int, const Panel&) override {}
  int AskMessage(const MessageRequest& message) override;
  int AskDialog(DialogModel& dialog) override;
  int OpenViewer(const FileRequest& file) override;
  int OpenEditor(const FileRequest& file) override;
  void SaveScreen(int) override {}
  void RestoreScreen(int) override;

 private:
  struct Key;
  Key ReadKey();
  void DrawAll();
  void DrawPanel(int side, int x, int width);
  void DrawKeyBar();
  int Menu(const std::string& title, const std::vector<std::string>& items, int selected = 0);
  void ShowHelp(const std::string& topic);
  void DisksMenu(int side);
  void PluginsMenu();
  void ConfigMenu();
  bool HandleKey(const Key& key);

  Host* host_ = nullptr;
  std::string status_;
  int top_[2] = {0, 0};
  unsigned keyBarLayer_ = 0;  // modifiers of the last modified function key
};
