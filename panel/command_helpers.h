// What the panel's commands share: finding the entry behind a selected item,
// the progress line's width, telling the shell the bin became empty, and the
// way commands talk to the user (confirmation, progress box, count line,
// saved screen, closing update).
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>
#include <string_view>

#include "farapi/far_plugin.h"

class sRecycled;
class RecycledPanel;
class StrobjList;

// Message numbers the commands share.
enum {
  kMsgOk = 0,
  kMsgCancel = 1,
  kMsgItems = 4,         // word after the count in the count line
  kMsgGoAhead = 7,
  kMsgDoNot = 8,
  kMsgPanelName = 16,
};

// The find data of one of the host's items, as the platform's record.
WIN32_FIND_DATAA FindDataOf(const PluginPanelItem& item);

// The first entry of the panel's list, in list order, whose find data has
// the same cFileName (byte for byte), attributes, size and creation time as
// `findData`; -1 when none has.
int FindListEntry(const sRecycled& panel, const WIN32_FIND_DATAA& findData);

// FindListEntry for a command that looks up many items and takes entries out
// of the list as it goes: built once, each lookup costs about as much as
// comparing with the entries that share the item's name. Find gives the
// same entry the literal walk over the list would give, with the entries
// dropped so far already gone; indexes are those of the list as it was when
// the lookup was made. Dropped entries leave the list in one pass at Commit
// (or when the lookup goes away), so the list is touched once per command.
class ListLookup {
 public:
  explicit ListLookup(StrobjList& list);
  ~ListLookup();
  ListLookup(const ListLookup&) = delete;
  ListLookup& operator=(const ListLookup&) = delete;

  int Find(const WIN32_FIND_DATAA& findData);
  // The entry at `index` leaves the list (deleted at Commit).
  void Drop(int index);
  // Entries of the list not dropped.
  int Remaining() const { return Remaining_; }
  // Takes the dropped entries out of the list.
  void Commit();

 private:
  struct Bucket {
    std::vector<int> entries;  // list indexes in list order
    size_t first = 0;          // entries before it are all dropped
  };
  StrobjList& List;
  std::unordered_map<std::string_view, Bucket> Buckets;
  std::vector<char> Dropped;
  int Remaining_ = 0;
  bool Pending = false;
};

// Rewrites `text` in place to exactly kColumns characters: a longer text
// keeps its last kColumns characters with the first three made "...", a
// shorter one is padded with blanks. The buffer holds kColumns + 1 bytes or
// more.
enum { kColumns = 35 };
void FitToColumns(char* text);

// At the root of the bin, when the panel's list is empty: tells the shell
// (SHEmptyRecycleBinA, silently) that the bin is empty, one drive root at a
// time, for the drives whose recycle folders of the table hold no stored
// item on disk. A list can be empty while a bin is not (an item whose path
// did not fit, a bin left out of the table), and the shell would destroy
// what the user never saw.
void NotifyEmptyBin(RecycledPanel& panel);

// "N <message 4>" into `out`.
void CountLine(int count, char* out, size_t size);

// A warning with the title, the lines (texts), and the buttons message 7 and
// message 8; true only for the first button.
bool Confirm(const char* title, const char* const* lines, int lineCount);

// A box with a title and one line and no button; the host shows it and goes
// on.
void ShowProgress(const char* title, const char* line);

// The move-failure message: a warning carrying the system's text for the
// last error (FMSG_ERRORTYPE), titled message 16, with the one button
// message 0.
void ShowMoveFailure();


// Asks the host to reread and redraw this panel, then, with `otherToo`, the
// other one: each update before the redraw of the same panel.
void ClosingUpdate(HANDLE panel, bool otherToo);
