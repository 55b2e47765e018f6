// Brings a recycle folder's index into line with the stored items that are
// still there, after a command has moved or deleted some of them.
#pragma once

class sRecycled;

// Rewrites the index of one recycle folder (ANSI path, no trailing
// backslash) so that it holds its 20-byte header and exactly the records
// whose stored item exists, byte for byte and in their former order; with no
// record left the index is deleted. A copy of the index as it was is kept
// first as the backup index (INFO2.bak / INFO.bak).
//
// Whether a stored item exists is decided by the same lookup the listing
// uses, so a record the panel shows is never dropped while its item is there.
//
// Returns true when the index was read whole and rewritten (or deleted).
// Returns false and leaves the index as it was when it cannot be read whole,
// or when no backup could be taken (without a copy, a failed recreation would
// lose every record). When writing the new index fails or falls short, the
// index is put back from the backup and the result is false.
bool RewriteIndex(sRecycled& bin, const char* folderPath);

// The same, told by `seen` which stored names (full names, as the file calls
// take them) a scan of the folder made just before found: a record whose
// item was seen is kept without a lookup of its own; the others are looked
// up as above, so an item that came after the scan keeps its record too.
class SeenItems {
 public:
  virtual bool Seen(const char* storedName) const = 0;

 protected:
  ~SeenItems() = default;
};
bool RewriteIndex(sRecycled& bin, const char* folderPath, const SeenItems* seen);
