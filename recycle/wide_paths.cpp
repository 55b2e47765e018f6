/*
 * Rereads a recycle folder's index and, for each live record whose UTF-16 path differs from its
 * ANSI path read back through the ANSI code page, pairs that UTF-16 path with the name its item is
 * found under on disk. Records whose wide path is empty or fills its field, records with no item
 * on disk and records whose path round-trips unchanged add nothing. When the index path does not
 * fit or the file cannot be opened, `out` is left as it was.
 */
#include "recycle/wide_paths.h"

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

void CollectWideOnlyPaths(const sRecycled& bin, const char* folder,
                          std::vector<WideOnlyPath>& out) {
  if (bin.RecordSize < kLongRecordSize) return;
  char indexPath[kPathTextSize + 16];
  const int n = std::snprintf(indexPath, sizeof indexPath, "%s%s", folder,
                              IndexFileName(bin.UseInfo2));
  // snprintf returns the length it needed; a value at or past the buffer means the path was cut
  // and would name some other file.
  if (n < 0 || static_cast<size_t>(n) >= sizeof indexPath) return;
  FILE* f = OpenFileStream(indexPath, "rb");
  if (!f) return;
  std::string bytes;
  char block[64 * 1024];
  for (size_t got; (got = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, got);
  std::fclose(f);

  const bool fileApisAnsi = FileApisAnsi();
  const long count = IndexRecordCount(static_cast<long>(bytes.size()), bin.RecordSize);
  for (long i = 0; i < count; ++i) {
    const auto* record = reinterpret_cast<const unsigned char*>(bytes.data()) + kIndexHeaderSize +
                         static_cast<size_t>(i) * bin.RecordSize;
    std::basic_string<WCHAR> wide;
    for (int k = 0; k < kRecordWidePathChars; ++k) {
      const unsigned char* p = record + kRecordWidePathOffset + 2 * k;
      const WCHAR c = static_cast<WCHAR>(p[0] | (p[1] << 8));
      if (c == 0) break;
      wide.push_back(c);
    }
    // A wide path with no terminator inside its field may be cut short, so the record is skipped.
    if (wide.empty() || wide.size() >= static_cast<size_t>(kRecordWidePathChars)) continue;
    char path[kRecordPathField];
    RecordPath(record, bin.RecordSize, path);
    if (!path[0]) continue;  // gone
    // The path the panel shows, back in UTF-16: the same means nothing to do.
    WCHAR shown[kRecordPathField];
    const int m = MultiByteToWideChar(CP_ACP, 0, path, -1, shown, kRecordPathField);
    // m counts the terminator, hence m - 1; when the conversion fails (m is 0) the record goes on
    // to the lookup.
    if (m > 0 && wide == std::basic_string<WCHAR>(shown, static_cast<size_t>(m - 1))) continue;
    WIN32_FIND_DATAA found;
    char stored[kRealPathSize];
    if (!FindStoredItem(folder, path, RecordNumber(record), fileApisAnsi, &found, stored,
                        sizeof stored))
      continue;
    out.push_back({stored, wide});
  }
}
