// The panel object: its address is the handle the host passes back.
#pragma once

#include "farapi/far_plugin.h"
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

  // Releases PanelItems and what hangs from it, then holds none. The array
  // is made with new PluginPanelItem[n]; an item's CustomColumnData, when
  // not null, with new char*[CustomColumnNumber], each text with new char[].
  void ReleasePanelItems();

  PluginPanelItem* PanelItems = nullptr;
  int PanelItemsNumber = 0;
  HMODULE Shell32Module = nullptr;
  EmptyRecycleBinFn EmptyRecycleBinProc = nullptr;
};
