// Fuzz target: the listing of a fuzzed recycle index through the module's
// exports. The input is the index file; it is listed on three small machines
// in turn: Windows 98 (INFO2, 280-byte records, code pages 1252/437), Windows
// NT 4 (INFO, 800-byte records) and a Russian Windows 98 (1251/866). For the
// first records whose stored name is a plain one the target makes the stored
// item (a file, or a folder with something in it, as the record's unused
// drive field says), so that records come alive.
//
// Rules checked beyond "no crash":
//  - every name handed to the host ends inside its buffer (cFileName, the
//    short name), and so does each entry's stored path;
//  - the entries come in ascending deletion time;
//  - every entry is a record of the index: its shown name is the record's
//    path in OEM, its stored path a stored name of that record, its time the
//    record's, and there are no more entries than records;
//  - the listing changes nothing on disk (every file and folder of the
//    machine, with sizes, times and contents, the index included).
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "fuzz/module_access.h"

namespace {

const char kFolder[] = "C:\\RECYCLED";

struct Kind {
  std::string dir;
  const char* indexName;  // on disk
  int recordSize;
};

std::vector<Kind>& Kinds() {
  static std::vector<Kind> kinds = [] {
    std::vector<Kind> k;
    emu::MachineSpec win98;
    emu::MachineSpec nt;
    nt.platformId = VER_PLATFORM_WIN32_NT;
    nt.majorVersion = 4;
    nt.minorVersion = 0;
    nt.buildNumber = 1381;
    nt.shell32Version = "4.0.1381.4";
    emu::MachineSpec russian;
    russian.ansiCodePage = 1251;
    russian.oemCodePage = 866;
    const std::string registry = fuzz::SettingsRegistry(kFolder);
    k.push_back({fuzz::MakeMachine(win98, registry), "INFO2", 280});
    k.push_back({fuzz::MakeMachine(nt, registry), "INFO", 800});
    k.push_back({fuzz::MakeMachine(russian, registry), "INFO2", 280});
    for (const Kind& kind : k) std::filesystem::create_directories(kind.dir + "/drives/C/RECYCLED");
    return k;
  }();
  return kinds;
}

bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '_' || c == '-'))
      return false;
  return name != "." && name != "..";
}

std::string Folded(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct Expected {
  std::string shown;   // OEM path
  std::set<std::string> stored;  // folded stored names it may be found under
  FILETIME time;
};

void ListOn(const Kind& kind, const uint8_t* data, size_t size) {
  if (!emu::OpenMachine(kind.dir)) fuzz::Broken("OpenMachine", emu::MachineError());
  const std::string bin = kind.dir + "/drives/C/RECYCLED";
  fuzz::WriteFile(bin + "/" + kind.indexName, data, size);

  // What the records say, and their stored items.
  std::vector<Expected> records;
  std::set<std::string> made;
  const long count = IndexRecordCount(static_cast<long>(size), kind.recordSize);
  for (long i = 0; i < count; ++i) {
    const unsigned char* record = data + kIndexHeaderSize + i * kind.recordSize;
    char path[kRecordPathField];
    RecordPath(record, kind.recordSize, path);  // empty for a gone record, still looked up
    Expected e;
    char oem[MAX_PATH];
    if (!ToOemText(path, oem, sizeof(oem))) continue;
    e.shown = oem;
    e.time = RecordDeleteTime(record);
    for (bool withExtension : {true, false}) {
      char stored[kRealPathSize];
      if (BuildStoredName(kFolder, path, RecordNumber(record), withExtension, true, stored,
                          sizeof(stored)))
        e.stored.insert(Folded(stored));
    }
    records.push_back(e);

    char stored[kRealPathSize];
    if (made.size() >= 24 || (record[264] & 4) ||
        !BuildStoredName(kFolder, path, RecordNumber(record), true, true, stored, sizeof(stored)))
      continue;
    std::string name = stored + sizeof(kFolder);
    if (!PlainName(name) || !made.insert(Folded(name)).second) continue;
    std::string host = bin + "/" + name;
    if (record[264] & 1) {
      std::filesystem::create_directories(host + "/inner");
      fuzz::WriteFile(host + "/inner/file.txt", "x", 1);
    } else {
      fuzz::WriteFile(host, record, record[265] % 32);
    }
  }

  const auto before = fuzz::Snapshot(kind.dir);
  ModuleSession session;
  HANDLE panel = OpenPlugin(OPEN_DISKMENU, 0);
  FUZZ_CHECK(panel != INVALID_HANDLE_VALUE && panel != nullptr, "the panel did not open");
  PluginPanelItem* items = nullptr;
  int itemCount = 0;
  if (GetFindData(panel, &items, &itemCount, 0)) {
    std::string names;
    for (int i = 0; i < itemCount; ++i) names += std::string("\n  ") + items[i].FindData.cFileName;
    FUZZ_CHECK(itemCount >= 0 && itemCount <= static_cast<int>(records.size()),
               std::to_string(itemCount) + " items of " + std::to_string(records.size()) +
                   " records:" + names);
    for (int i = 0; i < itemCount; ++i) CheckItem(items[i]);
    FreeFindData(panel, items, itemCount);
  }
  const StrobjList& list = PanelEntries(panel);
  for (int i = 0; i < list.Count(); ++i) {
    const Strobj* entry = list[i];
    FUZZ_CHECK(fuzz::EndsWithin(entry->FindData->cFileName, sizeof(entry->FindData->cFileName)),
               "shown name");
    FUZZ_CHECK(fuzz::EndsWithin(entry->RealPath, kRealPathSize), "stored path");
    if (i > 0)
      FUZZ_CHECK(CompareFileTime(list[i - 1]->DeleteTime, entry->DeleteTime) <= 0,
                 "entry " + std::to_string(i) + " is older than the one before it");
    bool known = false;
    for (const Expected& e : records)
      known = known || (e.shown == entry->FindData->cFileName &&
                        e.stored.count(Folded(entry->RealPath)) &&
                        CompareFileTime(&e.time, entry->DeleteTime) == 0);
    FUZZ_CHECK(known, std::string("entry is no record: ") + entry->FindData->cFileName + " at " +
                          entry->RealPath);
  }
  ClosePlugin(panel);
  session.End();
  const auto after = fuzz::Snapshot(kind.dir);
  FUZZ_CHECK(before == after, fuzz::Difference(before, after));

  // The next input starts from an empty bin.
  std::error_code ec;
  for (const std::string& name : made) {
    for (const auto& entry : std::filesystem::directory_iterator(bin, ec))
      if (Folded(entry.path().filename().string()) == name) std::filesystem::remove_all(entry.path(), ec);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return 0;
  for (const Kind& kind : Kinds()) ListOn(kind, data, size);
  return 0;
}
