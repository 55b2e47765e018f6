// One listed entry and the panel's owning list of them.
#include "panel/strobj.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "settings/buffer_sizes.h"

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

}  // namespace

namespace {

// Room for a real path of `length` bytes and its terminator: whole 16-byte
// steps, so that a refill with a path a little longer keeps its storage.
size_t PathRoomFor(size_t length) { return (length + 1 + 15) & ~static_cast<size_t>(15); }

size_t PathLength(const char* realPath) {
  return realPath ? strnlen(realPath, kRealPathSize - 1) : 0;
}

}  // namespace

Strobj::Strobj(const WIN32_FIND_DATAA& findData, const FILETIME& deleteTime,
               const char* realPath) {
  FindData = &Storage.FindData;
  DeleteTime = &Storage.DeleteTime;
  PathRoom = PathRoomFor(PathLength(realPath));
  RealPath = new char[PathRoom];
  Fill(findData, deleteTime, realPath);
}

bool Strobj::Fill(const WIN32_FIND_DATAA& findData, const FILETIME& deleteTime,
                  const char* realPath) {
  // The caller has checked that the path fits; a longer one is still cut at
  // the limit rather than written past it.
  const size_t n = PathLength(realPath);
  if (n + 1 > PathRoom) {
    const size_t room = PathRoomFor(n);
    char* larger = new (std::nothrow) char[room];
    if (!larger) return false;
    delete[] RealPath;
    RealPath = larger;
    PathRoom = room;
  }
  std::memcpy(FindData, &findData, kFindDataBytes);
  *DeleteTime = deleteTime;
  if (n) std::memcpy(RealPath, realPath, n);
  RealPath[n] = '\0';
  return true;
}

Strobj::~Strobj() { delete[] RealPath; }

StrobjList::StrobjList() { Items.reserve(501); }

StrobjList::~StrobjList() { Clear(); }

void StrobjList::Reserve(int count) {
  if (count > 0) Items.reserve(static_cast<size_t>(count));
}

void StrobjList::Insert(Strobj* entry) {
  // Owned from here on, also when there is no room for it.
  std::unique_ptr<Strobj> owned(entry);
  // After every entry whose time is earlier or equal.
  auto at = std::upper_bound(Items.begin(), Items.end(), entry, Earlier);
  Items.insert(at, entry);
  owned.release();
}

void StrobjList::Append(Strobj* entry) {
  std::unique_ptr<Strobj> owned(entry);
  Items.push_back(entry);
  owned.release();
}

void StrobjList::Add(const WIN32_FIND_DATAA& findData, const FILETIME& deleteTime,
                     const char* realPath) {
  // An entry is always held by one of the two lists: when there is no room
  // to append it, it stays where it was (a recycled one stays free).
  if (NextRecycled < Recycled.size()) {
    Strobj* entry = Recycled[NextRecycled];
    if (entry->Fill(findData, deleteTime, realPath)) {
      Items.push_back(entry);
      ++NextRecycled;
      return;
    }
    // No memory for its longer path: a new entry, or the failure it meets.
  }
  Append(new Strobj(findData, deleteTime, realPath));
}

void StrobjList::Recycle() {
  DropRecycled();
  Recycled.swap(Items);  // Items keeps the spent vector's room
}

void StrobjList::DropRecycled() {
  for (size_t i = NextRecycled; i < Recycled.size(); ++i) delete Recycled[i];
  Recycled.clear();
  NextRecycled = 0;
}

void StrobjList::Order() { OrderFrom(0); }

void StrobjList::OrderFrom(int first) {
  if (first < 0) first = 0;
  if (first >= Count()) return;
  const size_t begin = static_cast<size_t>(first);
  const size_t n = Items.size() - begin;

  // The entries' times side by side, with their places as the tie-break that
  // keeps equal times in the order added: sorting these touches one array
  // instead of every entry, which matters once the entries outgrow the
  // processor's caches. Indexes appended in time order, the usual case, are
  // only checked.
  std::vector<std::pair<unsigned long long, uint32_t>> keys(n);
  bool ordered = true;
  for (size_t i = 0; i < n; ++i) {
    keys[i] = {TimeValue(*Items[begin + i]->DeleteTime), static_cast<uint32_t>(i)};
    if (i && keys[i].first < keys[i - 1].first) ordered = false;
  }
  if (!ordered) {
    std::sort(keys.begin(), keys.end());
    std::vector<Strobj*> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = Items[begin + keys[i].second];
    std::copy(sorted.begin(), sorted.end(), Items.begin() + static_cast<std::ptrdiff_t>(begin));
  }
  // Behind the entries already in order: nothing to merge when the first
  // new entry is not earlier than the last old one.
  if (begin > 0 && keys.front().first < TimeValue(*Items[begin - 1]->DeleteTime)) {
    auto mid = Items.begin() + first;
    std::inplace_merge(Items.begin(), mid, Items.end(), Earlier);
  }
}

void StrobjList::Remove(int i) {
  if (i < 0 || i >= Count()) return;
  delete Items[static_cast<size_t>(i)];
  Items.erase(Items.begin() + i);
}

void StrobjList::RemoveMarked(const std::vector<char>& drop) {
  size_t kept = 0;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i < drop.size() && drop[i])
      delete Items[i];
    else
      Items[kept++] = Items[i];
  }
  Items.resize(kept);
}

void StrobjList::Clear() {
  for (Strobj* s : Items) delete s;
  Items.clear();
  DropRecycled();
}
