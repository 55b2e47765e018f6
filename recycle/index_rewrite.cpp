// Index rewriting: backup, read whole, drop the records whose stored item is
// gone, write the rest back.
#include "recycle/index_rewrite.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "host/recycled_panel.h"
#include "recycle/index_layout.h"
#include "recycle/index_parser.h"
#include "recycle/stored_name.h"
#include "settings/buffer_sizes.h"

namespace {

// Writes the whole buffer and closes the stream; false when any byte did not
// reach the file.
bool WriteAndClose(FILE* f, const unsigned char* data, size_t bytes) {
  bool ok = bytes == 0 || std::fwrite(data, 1, bytes, f) == bytes;
  if (std::fflush(f) != 0 || std::ferror(f)) ok = false;
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

// A lookup that failed for another reason (access denied, a device error)
// does not show the item gone: its record stays.
bool IsNotThere(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_NO_MORE_FILES || error == ERROR_INVALID_NAME;
}

}  // namespace

bool RewriteIndex(sRecycled& bin, const char* folderPath) {
  return RewriteIndex(bin, folderPath, nullptr);
}

bool RewriteIndex(sRecycled& bin, const char* folderPath, const SeenItems* seen) {
  if (bin.RecordSize < kShortRecordSize) return false;
  const char* indexName = IndexFileName(bin.UseInfo2);
  const char* backupName = BackupIndexFileName(bin.UseInfo2);
  char indexPath[kPathTextSize + 16];
  char backupPath[kPathTextSize + 16];
  int n1 = std::snprintf(indexPath, sizeof(indexPath), "%s%s", folderPath, indexName);
  int n2 = std::snprintf(backupPath, sizeof(backupPath), "%s%s", folderPath, backupName);
  if (n1 < 0 || n2 < 0 || static_cast<size_t>(n1) >= sizeof(indexPath) ||
      static_cast<size_t>(n2) >= sizeof(backupPath))
    return false;

  // The copy is what the index can be put back from; without it the index
  // is not touched.
  const bool backedUp = CopyFileA(indexPath, backupPath, FALSE) != FALSE;

  FILE* f = OpenFileStream(indexPath, "rb");
  if (!f) return false;
  if (std::fseek(f, 0, SEEK_END) != 0) {
    std::fclose(f);
    return false;
  }
  const long length = std::ftell(f);
  if (length < 0) {
    std::fclose(f);
    return false;
  }
  bin.IndexFileSize = static_cast<int>(length);
  const long count = IndexRecordCount(length, bin.RecordSize);
  const size_t recordBytes = static_cast<size_t>(count) * static_cast<size_t>(bin.RecordSize);

  unsigned char header[kIndexHeaderSize] = {};
  const size_t headerBytes = length < kIndexHeaderSize ? static_cast<size_t>(length)
                                                       : static_cast<size_t>(kIndexHeaderSize);
  // Records are kept in place: the kept ones are moved down over the dropped.
  std::unique_ptr<unsigned char[]> records(new (std::nothrow) unsigned char[recordBytes + 1]);
  if (!records || std::fseek(f, 0, SEEK_SET) != 0 ||
      std::fread(header, 1, headerBytes, f) != headerBytes ||
      (count > 0 && (std::fseek(f, kIndexHeaderSize, SEEK_SET) != 0 ||
                     std::fread(records.get(), 1, recordBytes, f) != recordBytes))) {
    std::fclose(f);
    return false;
  }
  std::fclose(f);
  if (!backedUp) return false;

  const bool fileApisAnsi = AreFileApisANSI() != FALSE;
  size_t kept = 0;
  for (long i = 0; i < count; ++i) {
    const unsigned char* record = records.get() + static_cast<size_t>(i) * bin.RecordSize;
    char path[kRecordPathField];
    RecordPath(record, bin.RecordSize, path);
    WIN32_FIND_DATAA found;
    // Room for any stored name: a record is never dropped because its name
    // did not fit.
    char storedName[kPathTextSize + kRecordPathField];
    const bool wasSeen = seen && path[0] &&
                         BuildStoredName(folderPath, path, RecordNumber(record), true,
                                         fileApisAnsi, storedName, sizeof(storedName)) &&
                         seen->Seen(storedName);
    SetLastError(ERROR_FILE_NOT_FOUND);
    if (!wasSeen &&
        !FindStoredItem(folderPath, path, RecordNumber(record), fileApisAnsi, &found,
                        storedName, sizeof(storedName)) &&
        IsNotThere(GetLastError()))
      continue;
    unsigned char* to = records.get() + kept * bin.RecordSize;
    if (to != record) std::memmove(to, record, static_cast<size_t>(bin.RecordSize));
    ++kept;
  }

  DeleteFileA(indexPath);
  if (kept == 0) return true;

  FILE* out = OpenFileStream(indexPath, "wb");
  bool written = out != nullptr;
  if (written) {
    written = std::fwrite(header, 1, sizeof(header), out) == sizeof(header) && !std::ferror(out);
    written = WriteAndClose(out, records.get(), written ? kept * bin.RecordSize : 0) && written;
  }
  if (written) return true;
  // Put the index back as it was before the call: the records of items that
  // have left the folder are harmless, a lost index is not.
  DeleteFileA(indexPath);
  CopyFileA(backupPath, indexPath, FALSE);
  return false;
}
