// Fuzz target: navigation texts after a listing. A small Windows 98 machine
// holds a bin of deleted files and folders (two of the same folder, deleted
// at different times). The input is text, one command a line:
//   +PATH   before the listing: makes PATH ('\' separates folders; a last
//           part ending in '\' is a folder) inside the first deleted
//           folder, so that fuzzed names come to be listed
//   @N      enters the N-th item of the current listing by its shown name,
//           as the host does on Enter
//   TEXT    anything else goes to SetDirectory as it stands ("..", "\",
//           a shown name, ...)
// After every SetDirectory the panel is listed again and its information
// asked for.
//
// Rules checked beyond "no crash":
//  - every name handed to the host ends inside its buffer, and so do the
//    navigation texts and the entries' stored paths;
//  - inside a deleted folder the panel's real folder lies within the top
//    deleted folder it entered, which is a stored item of the recycle
//    folder, and the shown folder lies within the top shown name;
//  - every entry listed inside a deleted folder is shown under the shown
//    folder and lies in the real folder;
//  - navigating changes nothing on disk.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "fuzz/module_access.h"

namespace {

namespace fs = std::filesystem;

struct Record {
  const char* path;
  int32_t number;
  uint32_t time;  // high part of the FILETIME
};
const Record kRecords[] = {
    {"C:\\Work\\Report.doc", 1, 0x01C30000},
    {"C:\\Work\\Project", 2, 0x01C30001},
    {"C:\\Other\\Photos", 3, 0x01C30001},
    {"C:\\Work\\Project", 4, 0x01C30002},
    {"C:\\Work\\notes", 5, 0x01C30003},
};

std::string IndexBytes() {
  std::string out(20, '\0');
  out[0] = 4;
  for (const Record& r : kRecords) {
    std::string rec(280, '\0');
    std::memcpy(rec.data(), r.path, std::strlen(r.path));
    for (int i = 0; i < 4; ++i) {
      rec[260 + i] = static_cast<char>((static_cast<uint32_t>(r.number) >> (8 * i)) & 0xFF);
      rec[272 + i] = static_cast<char>((r.time >> (8 * i)) & 0xFF);
    }
    rec[264] = 2;
    out += rec;
  }
  return out;
}

const std::string& MachineDir() {
  static const std::string dir = fuzz::MakeMachine(emu::MachineSpec{},
                                                   fuzz::SettingsRegistry("C:\\RECYCLED"));
  return dir;
}

std::string Bin() { return MachineDir() + "/drives/C/RECYCLED"; }

void MakeBin() {
  std::error_code ec;
  fs::remove_all(Bin(), ec);
  fs::create_directories(Bin() + "/dc2/src", ec);
  fs::create_directories(Bin() + "/dc2/deep/a/b", ec);
  fs::create_directories(Bin() + "/dc3", ec);
  fs::create_directories(Bin() + "/dc4/docs", ec);
  std::string index = IndexBytes();
  fuzz::WriteFile(Bin() + "/INFO2", index.data(), index.size());
  for (const char* file : {"dc1.doc", "dc5", "dc2/src/main.c", "dc2/deep/a/b/c.txt",
                           "dc2/Name With Spaces.txt", "dc2/\xC3\x9Cml\xC3\xA4ut.txt", "dc3/a.jpg",
                           "dc4/docs/readme.txt"})
    fuzz::WriteFile(Bin() + "/" + file, "data", 4);
}

// Makes PATH ("a\b\c", a trailing '\' for a folder) below the first deleted
// folder. Parts that would step out of it ("", ".", "..") or are too long
// for any file system are left out.
void MakeInside(const std::string& path) {
  std::string host = Bin() + "/dc2";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    bool last = end == std::string::npos;
    std::string part = path.substr(start, last ? std::string::npos : end - start);
    if (part.empty() || part == "." || part == ".." || part.size() > 200 ||
        part.find('/') != std::string::npos || part.find('\0') != std::string::npos) {
      if (last) break;
      start = end + 1;
      continue;
    }
    host += "/" + part;
    std::error_code ec;
    if (last) {
      fuzz::WriteFile(host, "x", 1);
      break;
    }
    fs::create_directories(host, ec);
    start = end + 1;
  }
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*text)) !=
        std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

void CheckPlace(HANDLE panel) {
  FUZZ_CHECK(fuzz::EndsWithin(Nav.RealDir, sizeof(Nav.RealDir)) &&
                 fuzz::EndsWithin(Nav.ShownDir, sizeof(Nav.ShownDir)) &&
                 fuzz::EndsWithin(Nav.TopRealDir, sizeof(Nav.TopRealDir)) &&
                 fuzz::EndsWithin(Nav.TopShownDir, sizeof(Nav.TopShownDir)),
             "a navigation text runs past its buffer");
  if (Nav.RealDir[0]) {
    FUZZ_CHECK(StartsWithNoCase(Nav.TopRealDir, "C:\\RECYCLED\\") &&
                   !std::strchr(Nav.TopRealDir + 12, '\\'),
               std::string("top folder is no stored item: ") + Nav.TopRealDir);
    FUZZ_CHECK(std::strncmp(Nav.RealDir, Nav.TopRealDir, std::strlen(Nav.TopRealDir)) == 0 &&
                   std::strstr(Nav.RealDir, "\\..") == nullptr,
               std::string("real folder ") + Nav.RealDir + " outside " + Nav.TopRealDir);
    FUZZ_CHECK(std::strncmp(Nav.ShownDir, Nav.TopShownDir, std::strlen(Nav.TopShownDir)) == 0,
               std::string("shown folder ") + Nav.ShownDir + " outside " + Nav.TopShownDir);
  }

  PluginPanelItem* items = nullptr;
  int count = 0;
  if (GetFindData(panel, &items, &count, 0)) {
    for (int i = 0; i < count; ++i) CheckItem(items[i]);
    FreeFindData(panel, items, count);
  }
  const StrobjList& list = PanelEntries(panel);
  if (std::getenv("FUZZ_TRACE"))
    std::fprintf(stderr, "at [%s] shown [%s], %d entries\n", Nav.RealDir, Nav.ShownDir, list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    const Strobj* entry = list[i];
    FUZZ_CHECK(fuzz::EndsWithin(entry->FindData->cFileName, sizeof(entry->FindData->cFileName)) &&
                   fuzz::EndsWithin(entry->RealPath, kRealPathSize),
               "an entry's names run past their buffers");
    if (!Nav.RealDir[0]) continue;
    std::string shownPrefix = std::string(Nav.ShownDir) + "\\";
    std::string realPrefix = std::string(Nav.RealDir) + "\\";
    FUZZ_CHECK(std::strncmp(entry->FindData->cFileName, shownPrefix.c_str(), shownPrefix.size()) == 0,
               std::string("entry ") + entry->FindData->cFileName + " not under " + Nav.ShownDir);
    FUZZ_CHECK(std::strncmp(entry->RealPath, realPrefix.c_str(), realPrefix.size()) == 0,
               std::string("entry ") + entry->RealPath + " not in " + Nav.RealDir);
  }

  OpenPluginInfo info;
  std::memset(&info, 0, sizeof(info));
  info.StructSize = sizeof(info);
  GetOpenPluginInfo(panel, &info);
  for (const char* text : {info.CurDir, info.PanelTitle, info.Format, info.HostFile, info.ShortcutData})
    if (text) ReadWhole(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16 * 1024) return 0;
  std::vector<std::string> lines;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start < text.size() && lines.size() < 32;) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }

  if (!emu::OpenMachine(MachineDir())) fuzz::Broken("OpenMachine", emu::MachineError());
  MakeBin();
  for (const std::string& line : lines)
    if (!line.empty() && line[0] == '+') MakeInside(line.substr(1));

  const auto before = fuzz::Snapshot(MachineDir());
  {
    ModuleSession session;
    HANDLE panel = OpenPlugin(OPEN_DISKMENU, 0);
    FUZZ_CHECK(panel != INVALID_HANDLE_VALUE && panel != nullptr, "the panel did not open");
    CheckPlace(panel);
    for (const std::string& line : lines) {
      if (!line.empty() && line[0] == '+') continue;
      std::string dir = line.c_str();  // up to a zero byte, as the host passes it
      if (line.size() > 1 && line[0] == '@' && std::isdigit(static_cast<unsigned char>(line[1]))) {
        const StrobjList& list = PanelEntries(panel);
        if (list.Count() == 0) continue;
        unsigned long long n = std::strtoull(line.c_str() + 1, nullptr, 10);
        dir = list[static_cast<int>(n % static_cast<unsigned>(list.Count()))]->FindData->cFileName;
      }
      SetDirectory(panel, dir.c_str(), 0);
      CheckPlace(panel);
    }
    ClosePlugin(panel);
  }
  const auto after = fuzz::Snapshot(MachineDir());
  FUZZ_CHECK(before == after, fuzz::Difference(before, after));
  return 0;
}
