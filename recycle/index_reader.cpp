// Reads one recycle folder's index and adds a panel entry for every record
// whose stored item is present.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "host/recycled_panel.h"
#include "recycle/code_pages.h"
#include "recycle/index_layout.h"
#include "recycle/index_parser.h"
#include "recycle/stored_name.h"
#include "settings/buffer_sizes.h"

namespace {

// How much of an index is read at a time.
constexpr long kReadBlockBytes = 64 * 1024;

struct CloseFile {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<FILE, CloseFile>;

}  // namespace

bool sRecycled::ReadIndex(const char* folderPath) {
  // A record is never shorter than the fields read from it.
  if (RecordSize < kShortRecordSize) return false;

  char indexPath[kPathTextSize + 8];
  int len = std::snprintf(indexPath, sizeof(indexPath), "%s%s", folderPath,
                          IndexFileName(UseInfo2));
  if (len < 0 || static_cast<size_t>(len) >= sizeof(indexPath)) return false;

  FileHandle f(OpenFileStream(indexPath, "rb"));
  if (!f) return false;
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
  long fileLength = std::ftell(f.get());
  IndexFileSize = static_cast<int>(fileLength);
  const long count = IndexRecordCount(fileLength, RecordSize);
  if (count > 0 && std::fseek(f.get(), kIndexHeaderSize, SEEK_SET) != 0) return false;

  // The records are read a block at a time: a block stays in the processor's
  // caches while its records are looked up, where a bin of 100,000 records
  // read whole would not. A read that fails takes back what this index added.
  const long perBlock = std::max(1L, kReadBlockBytes / RecordSize);
  std::unique_ptr<unsigned char[]> block(
      new (std::nothrow) unsigned char[static_cast<size_t>(std::min(count, perBlock)) *
                                       static_cast<size_t>(RecordSize) + 1]);
  if (!block) return false;
  const bool fileApisAnsi = FileApisAnsi();
  const int first = List.Count();
  List.Reserve(first + static_cast<int>(count));
  for (long done = 0; done < count;) {
    const long inBlock = std::min(perBlock, count - done);
    const size_t bytes = static_cast<size_t>(inBlock) * static_cast<size_t>(RecordSize);
    if (std::fread(block.get(), 1, bytes, f.get()) != bytes) {
      while (List.Count() > first) List.Remove(List.Count() - 1);
      return false;
    }
    for (long i = 0; i < inBlock; ++i) {
      IndexRecord record;
      ParseIndexRecord(block.get() + static_cast<size_t>(i) * RecordSize, RecordSize, record);

      WIN32_FIND_DATAA found;
      char storedName[kRealPathSize];
      if (!FindStoredItem(folderPath, record.Path, record.Number, fileApisAnsi, &found,
                          storedName, sizeof(storedName)))
        continue;

      // The panel shows the original path, as OEM text.
      if (!ToOemText(record.Path, found.cFileName, sizeof(found.cFileName))) continue;

      List.Add(found, record.DeleteTime, storedName);
    }
    done += inBlock;
  }
  f.reset();

  // Entries read from this index go after every earlier or equal one.
  List.OrderFrom(first);
  return true;
}
