// One listed entry and the panel's owning list of them.
#include "panel/strobj.h"

#include <algorithm>
#include <cstring>

#include "host/state.h"

namespace {

// The 318 bytes the host keeps of a find data record.
constexpr size_t kFindDataBytes = sizeof(FAR_FIND_DATA);

// A FILETIME as one unsigned 64-bit count: the same order CompareFileTime
// gives, without a call per comparison.
unsigned long long TimeValue(const FILETIME& t) {
  return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

bool Earlier(const Strobj* a, const Strobj* b) {
  return TimeValue(*a->DeleteTime) < TimeValue(*b->DeleteTime);
}

// The three parts of an entry live in one allocation: a listing makes one
// entry per live record, and one allocation instead of three is what keeps
// large bins quick.
struct StrobjStorage {
  WIN32_FIND_DATAA FindData;
  FILETIME DeleteTime;
  char RealPath[kRealPathSize];
};

}  // namespace

Strobj::Strobj(const WIN32_FIND_DATAA& findData, const FILETIME& deleteTime,
               const char* realPath) {
  StrobjStorage* storage = new StrobjStorage;
  Storage = storage;
  FindData = &storage->FindData;
  DeleteTime = &storage->DeleteTime;
  RealPath = storage->RealPath;
  std::memcpy(FindData, &findData, kFindDataBytes);
  *DeleteTime = deleteTime;
  // The caller has checked that the path fits; a longer one is still cut at
  // the buffer's end rather than written past it.
  size_t n = realPath ? strnlen(realPath, kRealPathSize - 1) : 0;
  if (n) std::memcpy(RealPath, realPath, n);
  RealPath[n] = '\0';
}

Strobj::~Strobj() {
  delete static_cast<StrobjStorage*>(Storage);
}

StrobjList::StrobjList() { Items.reserve(501); }

StrobjList::~StrobjList() { Clear(); }

void StrobjList::Insert(Strobj* entry) {
  // After every entry whose time is earlier or equal.
  auto at = std::upper_bound(Items.begin(), Items.end(), entry, Earlier);
  Items.insert(at, entry);
}

void StrobjList::Append(Strobj* entry) { Items.push_back(entry); }

void StrobjList::Order() { OrderFrom(0); }

void StrobjList::OrderFrom(int first) {
  if (first < 0) first = 0;
  if (first >= Count()) return;
  auto mid = Items.begin() + first;
  std::stable_sort(mid, Items.end(), Earlier);
  std::inplace_merge(Items.begin(), mid, Items.end(), Earlier);
}

void StrobjList::Remove(int i) {
  if (i < 0 || i >= Count()) return;
  delete Items[static_cast<size_t>(i)];
  Items.erase(Items.begin() + i);
}

void StrobjList::Clear() {
  for (Strobj* s : Items) delete s;
  Items.clear();
}
