// One listed entry of the panel and the panel's owning list of them.
#pragma once

#include <vector>

#include "farapi/far_plugin.h"

class Strobj {
 public:
  // Copies the first 318 bytes of the find data, the deletion time and the
  // real path (at most 279 bytes) into storage the entry owns.
  Strobj(const WIN32_FIND_DATAA& findData, const FILETIME& deleteTime,
         const char* realPath);
  virtual ~Strobj();
  Strobj(const Strobj&) = delete;
  Strobj& operator=(const Strobj&) = delete;

  WIN32_FIND_DATAA* FindData;  // cFileName holds the shown name
  FILETIME* DeleteTime;
  char* RealPath;              // at most 279 bytes and the terminator

 private:
  friend class StrobjList;  // refills entries it reuses
  // Refills the entry; false, with the entry unchanged, when there is no
  // memory for a longer real path.
  bool Fill(const WIN32_FIND_DATAA& findData, const FILETIME& deleteTime,
            const char* realPath);

  // The find data and the time live in the entry itself, one allocation per
  // entry. The real path has storage of its own length (rounded up), not of
  // its 280-byte limit: a stored item's path is seldom a fifth of that, and
  // a listing keeps one entry per live record.
  struct Parts {
    WIN32_FIND_DATAA FindData;
    FILETIME DeleteTime;
  };
  Parts Storage;
  size_t PathRoom = 0;  // bytes RealPath has room for
};

// Owning list of entries in ascending deletion time, equal times in the order
// they were added.
class StrobjList {
 public:
  StrobjList();
  ~StrobjList();
  StrobjList(const StrobjList&) = delete;
  StrobjList& operator=(const StrobjList&) = delete;

  int Count() const { return static_cast<int>(Items.size()); }
  Strobj* operator[](int i) const { return Items[static_cast<size_t>(i)]; }

  // Makes room for `count` entries in all, so that appending up to that
  // many moves nothing.
  void Reserve(int count);
  // Adds an entry at its place by the order rule (after every entry whose
  // time is earlier or equal). Takes ownership.
  void Insert(Strobj* entry);
  // Appends without ordering; call Order() once after a batch of appends.
  void Append(Strobj* entry);
  // Appends, without ordering, an entry made of these parts (as the Strobj
  // constructor takes them), reusing the memory of a recycled entry when
  // there is one.
  void Add(const WIN32_FIND_DATAA& findData, const FILETIME& deleteTime,
           const char* realPath);
  // Empties the list but keeps its entries aside for Add: a listing made
  // anew reuses the memory of the one before instead of freeing it and
  // asking for it again. DropRecycled deletes what Add did not take.
  void Recycle();
  void DropRecycled();
  // Brings appended entries into the order rule: a stable sort by time.
  void Order();
  // Orders the entries appended from index `first` on and merges them behind
  // the entries before it, which must already be in order. Equal times keep
  // the earlier entries first, then the appended ones in the order added.
  void OrderFrom(int first);
  // Removes and deletes entry i.
  void Remove(int i);
  // Removes and deletes every entry i with drop[i] nonzero, in one pass;
  // the others keep their order.
  void RemoveMarked(const std::vector<char>& drop);
  // Removes and deletes every entry, recycled ones too.
  void Clear();

 private:
  std::vector<Strobj*> Items;
  std::vector<Strobj*> Recycled;  // owned; those from NextRecycled on are free
  size_t NextRecycled = 0;
};
