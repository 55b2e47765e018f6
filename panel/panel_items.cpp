// Making, filling and releasing the panel's item array.
#include "panel/panel_items.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "recycle/code_pages.h"
#include "settings/buffer_sizes.h"

namespace {

constexpr int kTimeTextSize = 15;

bool ShowsCustomColumns(int viewMode) { return viewMode == 6 || viewMode == 7; }

char* CopyText(const char* text) {
  size_t n = std::strlen(text);
  char* copy = new (std::nothrow) char[n + 1];
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

// The two custom column texts of an entry: where it lies (its stored name in
// mode 6, the whole real path in mode 7) and when it was deleted. Both are
// shown text. Null when there is no memory for them.
char** CustomColumns(const Strobj& entry, int viewMode) {
  const char* where = entry.RealPath;
  if (viewMode == 6) {
    const char* slash = std::strrchr(where, '\\');
    if (slash) where = slash + 1;
  }
  char shown[kRealPathSize];
  if (!FileTextToShown(where, shown, sizeof(shown))) shown[0] = '\0';
  char when[kTimeTextSize] = "";
  SYSTEMTIME st;
  if (FileTimeToSystemTime(entry.DeleteTime, &st)) DeleteTimeText(st, when, sizeof(when));

  char** texts = new (std::nothrow) char*[2];
  if (!texts) return nullptr;
  texts[0] = CopyText(shown);
  texts[1] = CopyText(when);
  if (!texts[0] || !texts[1]) {
    delete[] texts[0];
    delete[] texts[1];
    delete[] texts;
    return nullptr;
  }
  return texts;
}

}  // namespace

void DeleteTimeText(const SYSTEMTIME& time, char* out, size_t size) {
  // The year's decimal text, whatever its length (a damaged record can give
  // one past 9999): its third and fourth characters are the two shown.
  char year[8];
  std::snprintf(year, sizeof(year), "%04u", static_cast<unsigned>(time.wYear));
  std::snprintf(out, size, "%02u.%02u.%c%c %02u:%02u",
                static_cast<unsigned>(time.wDay) % 100u,
                static_cast<unsigned>(time.wMonth) % 100u, year[2], year[3],
                static_cast<unsigned>(time.wHour) % 100u,
                static_cast<unsigned>(time.wMinute) % 100u);
}

PanelItemArray::~PanelItemArray() {
  Release();
  delete[] Spare;
}

void PanelItemArray::Build(const StrobjList& list, int viewMode) {
  Release();
  Allocate(list.Count());
  if (!Array) return;
  const bool columns = ShowsCustomColumns(viewMode);
  // Number counts the items filled so far, so that a release at any point
  // frees exactly the column texts that were made.
  for (int i = 0; i < Capacity && i < list.Count(); ++i) {
    PluginPanelItem& item = Array[i];
    const Strobj& entry = *list[i];
    std::memset(&item, 0, sizeof(item));
    std::memcpy(&item.FindData, entry.FindData, sizeof(item.FindData));
    item.PackSizeHigh = entry.FindData->nFileSizeHigh;
    item.PackSize = entry.FindData->nFileSizeLow;
    Number = i + 1;
    if (columns) {
      item.CustomColumnData = CustomColumns(entry, viewMode);
      item.CustomColumnNumber = item.CustomColumnData ? 2 : 0;
    }
  }
}

void PanelItemArray::Release() {
  if (Array) {
    for (int i = 0; i < Number; ++i) {
      PluginPanelItem& item = Array[i];
      if (!item.CustomColumnData) continue;
      for (int c = 0; c < item.CustomColumnNumber; ++c) delete[] item.CustomColumnData[c];
      delete[] item.CustomColumnData;
    }
    delete[] Spare;
    Spare = Array;
    SpareCapacity = Capacity;
  }
  Array = nullptr;
  Number = 0;
  Capacity = 0;
}

void PanelItemArray::Allocate(int count) {
  if (Array || count <= 0) return;
  // A spare more than twice the size needed is not kept: a bin that shrank
  // does not hold on to the memory of its largest listing.
  if (Spare && count <= SpareCapacity && count * 2 >= SpareCapacity) {
    Array = Spare;
    Capacity = SpareCapacity;
  } else {
    delete[] Spare;
    Array = new (std::nothrow) PluginPanelItem[static_cast<size_t>(count)];
    Capacity = Array ? count : 0;
  }
  Spare = nullptr;
  SpareCapacity = 0;
}
