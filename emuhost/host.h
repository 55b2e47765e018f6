// The emulated host: loads a panel module, serves its startup record and
// drives it through the plug-in interface the way the file manager does,
// with two panels. Every call the module makes to the host, and every panel
// the host draws, is written to the Output as one record (see README).
#pragma once

#include <string>
#include <vector>

#include "emuhost/answers.h"
#include "emuhost/keys.h"
#include "emuhost/language_file.h"
#include "emuhost/module.h"
#include "emuhost/output.h"
#include "emuhost/panel.h"

class Host {
 public:
  explicit Host(Output& output) : out_(output) {}
  ~Host();

  // Loads the module, picks its language file (`language`, else English,
  // else the first), and calls SetStartupInfo. Both panels start as file
  // panels on the process's current directory.
  bool Start(const std::string& modulePath, const std::string& language, std::string& error);
  // Closes open plug-in panels, calls ExitFAR and unloads the module.
  void Exit();
  bool Running() const { return module_.library != nullptr; }

  // User actions, each as the script names it.
  void ShowMenu(const std::string& which);                // disks, plugins, config
  void Open(int openFrom, int item);
  void ClosePanel();                                      // leave the plug-in panel
  void List(int side);
  void ShowInfo();
  bool MoveCursor(const std::string& name);
  bool Select(const std::string& name, bool selected);    // "*": every item
  void PressKey(const KeyPress& key);
  bool ChangeFolder(const std::string& path);             // path in UTF-8
  void Configure(int item);
  // Ends an action: closes the panels the module asked to close.
  void Settle();

  AnswerQueue& Answers() { return answers_; }
  Output& Out() { return out_; }
  int ActiveSide() const { return active_; }

  // The services of the startup record; see services.cpp.
  const char* ServeGetMsg(int number);
  int ServeMessage(unsigned flags, const char* const* items, int count, int buttons);
  int ServeDialog(int x1, int y1, int x2, int y2, const char* help, FarDialogItem* items, int count);
  int ServeControl(HANDLE plugin, int command, void* param);
  HANDLE ServeSaveScreen(int x1, int y1, int x2, int y2);
  void ServeRestoreScreen(HANDLE screen);
  int ServeViewer(const char* file, const char* title, int x1, int y1, int x2, int y2, unsigned flags);
  int ServeEditor(const char* file, const char* title, int x1, int y1, int x2, int y2, unsigned flags,
                  int line, int column);
  void ServeUnused(const std::vector<std::string>& fields);

  static Host* Current();

 private:
  Panel& Active() { return panels_[active_]; }
  Panel& Other() { return panels_[1 - active_]; }
  Panel* PanelOf(HANDLE plugin);
  int SideOf(const Panel& panel) const { return &panel == &panels_[0] ? 0 : 1; }
  std::string Utf8(const std::string& oem) const;

  void Update(Panel& panel, bool keepSelection);
  void Redraw(Panel& panel);
  void PrintPanel(const Panel& panel);
  void ReadPluginView(Panel& panel);
  void ReadFolder(Panel& panel, bool keepSelection);
  void ClosePlugin(Panel& panel, const std::string& folder);
  void ShowFileFolder(Panel& panel, const std::string& folder);
  void FillPanelInfo(Panel& panel, PanelInfo& info);

  void Enter(Panel& panel);
  void SetViewMode(Panel& panel, int mode);
  void CopyOrMove(bool move);
  void ViewOrEdit(bool edit);
  bool HostKey(const KeyPress& key);

  Output& out_;
  LoadedModule module_;
  LanguageFile language_;
  PluginStartupInfo startup_{};
  Panel panels_[2];
  int active_ = 0;
  AnswerQueue answers_;
  int screens_ = 0;
  int tempFolders_ = 0;
};

extern const char* const kSideNames[2];  // "left", "right"
