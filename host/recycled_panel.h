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
  // The array's memory is kept as SpareItems for the next listing (the
  // destructor frees it).
  void ReleasePanelItems();
  // With no items held, makes PanelItems an array of `count` items (not
  // cleared) and PanelItemsNumber `count`: the spare array when it is big
  // enough and not far too big, else a new one. Holds none when there is no
  // memory for it.
  void AllocatePanelItems(int count);

  PluginPanelItem* PanelItems = nullptr;
  int PanelItemsNumber = 0;
  int PanelItemsCapacity = 0;           // items the array of PanelItems holds
  PluginPanelItem* SpareItems = nullptr;  // released array, kept for reuse
  int SpareItemsCapacity = 0;
  HMODULE Shell32Module = nullptr;
  EmptyRecycleBinFn EmptyRecycleBinProc = nullptr;
};
