// The emulated host's core: loads a panel module, serves its startup record
// and drives it through the plug-in interface the way the file manager
// does, with two panels. What is shown, and the answers to the module's
// questions, go through a FrontEnd (front_end.h); the front end in turn
// calls the actions below.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emuhost/core/front_end.h"
#include "emuhost/core/help_file.h"
#include "emuhost/core/keys.h"
#include "emuhost/core/language_file.h"
#include "emuhost/core/module.h"
#include "emuhost/core/panel.h"
#include "emuhost/core/service_table.h"

enum class MenuKind { Disks, Plugins, Config };

// The module's entries of one of the host's menus.
struct MenuEntry {
  std::string text;  // UTF-8
  std::optional<int> digit;  // the disks menu's hot digit, when the module gives them
};

// A help topic as a reader sees it, in UTF-8: each line in pieces, a piece
// with a topic being a link to it.
struct HelpSegment {
  std::string text;
  std::string topic;  // empty: plain text
};
struct HelpPage {
  std::string topic, title;
  std::vector<std::vector<HelpSegment>> lines;
};

class Host : private ServiceHandler {
 public:
  explicit Host(FrontEnd& frontEnd) : front_(frontEnd) {}
  ~Host() override;

  // Loads the module, picks its language file (`language`, else English,
  // else the first), and calls SetStartupInfo. Both panels start as file
  // panels on the process's current directory.
  bool Start(const std::string& modulePath, const std::string& language, std::string& error);
  // Closes open plug-in panels, calls ExitFAR and unloads the module.
  void Exit();
  bool Running() const { return module_.library != nullptr; }

  // What the front end shows.
  int ActiveSide() const { return active_; }
  const Panel& PanelAt(int side) const { return panels_[side]; }
  // The module's entries of a menu, as GetPluginInfo gives them.
  std::vector<MenuEntry> ReadMenu(MenuKind menu);
  // What GetOpenPluginInfo says of the active plug-in panel; null (and a
  // problem) when the active panel is a file panel.
  const PluginView* ReadInfo();
  // A topic of the module's help file (the host's language, else English);
  // an empty name reads the topic of the last dialog the module showed (F1
  // in it). Nothing, and a problem, when there is no such topic.
  std::optional<HelpPage> ReadHelp(const std::string& topic);

  // The drives of the machine, as "C:" with the kind of drive ("fixed",
  // "removable", ...), in letter order.
  std::vector<std::pair<std::string, std::string>> ReadDrives() const;

  // User actions.
  void Open(int openFrom, int item);
  void Activate(int side);                                // makes a panel the active one
  void ChooseDrive(int side, const std::string& drive);   // the disks menu's drive: "C:"
  void SetPageRows(int rows) { pageRows_ = rows > 0 ? rows : 1; }  // PgUp/PgDn step
  void ClosePanel();                                      // leave the plug-in panel
  void List(int side);                                    // redraw
  bool MoveCursor(const std::string& name);               // shown or full name, UTF-8
  bool Select(const std::string& name, bool selected);    // "*": every item
  void PressKey(const KeyPress& key);
  bool ChangeFolder(const std::string& path);             // path in UTF-8
  void Configure(int item);
  // Ends an action: closes the panels the module asked to close. A screen
  // the module saved during the action and did not restore is a problem.
  void Settle();

 private:
  // The startup record's services (service_table.h), in services.cpp.
  const char* ServeGetMsg(int number) override;
  int ServeMessage(unsigned flags, const char* const* items, int count, int buttons) override;
  int ServeDialog(int x1, int y1, int x2, int y2, const char* help, FarDialogItem* items, int count) override;
  int ServeControl(HANDLE plugin, int command, void* param) override;
  HANDLE ServeSaveScreen(int x1, int y1, int x2, int y2) override;
  void ServeRestoreScreen(HANDLE screen) override;
  int ServeViewer(const char* file, const char* title, int x1, int y1, int x2, int y2, unsigned flags) override;
  int ServeEditor(const char* file, const char* title, int x1, int y1, int x2, int y2, unsigned flags,
                  int line, int column) override;
  void ServeUnused(const std::vector<std::string>& fields) override;
  void FillPanelInfo(Panel& panel, PanelInfo& info);

  Panel& Active() { return panels_[active_]; }
  Panel& Other() { return panels_[1 - active_]; }
  Panel* PanelOf(HANDLE plugin);
  int SideOf(const Panel& panel) const { return &panel == &panels_[0] ? 0 : 1; }
  std::string Utf8(const std::string& oem) const;

  // Reading and drawing the panels, in panels.cpp.
  void Update(Panel& panel, bool keepSelection);
  void Redraw(Panel& panel);
  void ReadPluginView(Panel& panel);
  void ReadFolder(Panel& panel, bool keepSelection);

  // What the host's keys do, in actions.cpp.
  void ClosePlugin(Panel& panel, const std::string& folder);
  void ShowFileFolder(Panel& panel, const std::string& folder);
  void Enter(Panel& panel);
  void SetViewMode(Panel& panel, int mode);
  void CopyOrMove(bool move);
  void ViewOrEdit(bool edit);
  void OpenHostFile(bool edit, const std::string& path);  // the host's own viewer or editor
  bool HostKey(const KeyPress& key);

  FrontEnd& front_;
  LoadedModule module_;
  LanguageFile language_;
  HelpFile help_;
  std::string lastDialogHelp_;  // OEM
  PluginStartupInfo startup_{};
  Panel panels_[2];
  int active_ = 0;
  int screens_ = 0;
  std::vector<int> savedScreens_;  // saved and not yet restored
  int tempFolders_ = 0;
  int pageRows_ = 18;
};

extern const char* const kSideNames[2];  // "left", "right"
