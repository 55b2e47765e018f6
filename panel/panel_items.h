// The item array a panel hands to the host at every listing: made from the
// panel's entries, copied by the host, handed back through FreeFindData and
// released here, with the custom column texts hung from it. One array per
// panel; the panel object owns it.
#pragma once

#include <cstddef>

#include "farapi/far_plugin.h"
#include "panel/strobj.h"

class PanelItemArray {
 public:
  PanelItemArray() = default;
  ~PanelItemArray();
  PanelItemArray(const PanelItemArray&) = delete;
  PanelItemArray& operator=(const PanelItemArray&) = delete;

  // Releases the items held, then makes one item per entry of `list`, in
  // list order; in view modes 6 and 7 each item carries the entry's two
  // custom column texts. Holds none when there is no memory for the array.
  void Build(const StrobjList& list, int viewMode);
  // Releases the items and their column texts, then holds none. The array's
  // memory is kept for the next Build, which reuses it when it is big
  // enough and not far too big.
  void Release();

  PluginPanelItem* Items() const { return Array; }
  int Count() const { return Number; }

 private:
  void Allocate(int count);

  PluginPanelItem* Array = nullptr;  // null when none is held
  int Number = 0;                    // items filled in Array
  int Capacity = 0;                  // items Array has room for
  PluginPanelItem* Spare = nullptr;  // released array, kept for reuse
  int SpareCapacity = 0;
};

// The text of the deletion time column: DD.MM.YY hh:mm (14 characters) into
// `out` (at least 15 bytes); the stored time is shown as it is, without
// time-zone conversion. YY is the third and fourth digit of the year.
void DeleteTimeText(const SYSTEMTIME& time, char* out, size_t size);
