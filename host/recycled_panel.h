// The panel object: its address is the handle the host passes back.
#pragma once

#include "farapi/far_plugin.h"
#include "panel/panel_items.h"
#include "panel/strobj.h"

// The shell's SHEmptyRecycleBinA, looked up at run time.
typedef HRESULT(WINAPI* EmptyRecycleBinFn)(HWND hwnd, LPCSTR rootPath,
                                           DWORD flags);

class sRecycled {
 public:
  sRecycled();
  virtual ~sRecycled();

  // Index operations, one recycle folder at a time.
  bool ReadIndex(const char* folderPath);                  // reader
  bool IndexChanged(const char* folderPath, FILETIME* stamp);  // change check

  StrobjList List;       // the panel's entries ("StrobjList")
  int IndexFileSize = 0;
  int RecordSize = 0;    // 280 or 800; chosen at construction
  bool UseInfo2 = false; // index named INFO2 rather than INFO
};

class RecycledPanel : public sRecycled {
 public:
  RecycledPanel();
  ~RecycledPanel() override;

  // A new panel object, or null when there is no memory for it or for what
  // its construction sets up.
  static RecycledPanel* Create() noexcept;

  PanelItemArray PanelItems;  // built by the last listing
  HMODULE Shell32Module = nullptr;
  EmptyRecycleBinFn EmptyRecycleBinProc = nullptr;
};
