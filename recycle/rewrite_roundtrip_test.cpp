// A rewrite that changes nothing on disk keeps every record the listing
// shows, byte for byte: on the real index files kept with the tests and on
// both demo machines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/exports.h"
#include "tests/test_bin.h"
#include "recycle/index_rewrite.h"
#include "tests/test_machine.h"
#include "tools/demo_machine.h"

namespace {

std::string ReadWhole(const std::string& path) { return ReadWholeFile(path).value_or(""); }

// The index of a recycle folder, read through the emulation.
std::string IndexOf(const std::string& folder, const char* name) {
  std::string out;
  FILE* f = OpenFileStream((folder + "\\" + name).c_str(), "rb");
  if (!f) return out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  std::fclose(f);
  return out;
}

struct Entry {
  std::string shown, real;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> Listing(testbin::Module& module) {
  PluginPanelItem* items = nullptr;
  int count = 0;
  GetFindData(module.Panel, &items, &count, 0);
  std::vector<Entry> out;
  for (int i = 0; i < module.Panel->List.Count(); ++i)
    out.push_back({module.Panel->List[i]->FindData->cFileName, module.Panel->List[i]->RealPath});
  FreeFindData(module.Panel, items, count);
  return out;
}

std::vector<std::string> SplitFolders(const std::string& list) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : list + ";") {
    if (c == ';' || c == ',' || c == ' ') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

// List, rewrite every folder, list again: the same entries, and each index
// is its header and exactly as many of its former records, in their order,
// as the listing shows from that folder. A second rewrite gives the same
// bytes again.
void ExpectRoundTrip(const std::string& folderList) {
  testbin::Module module(folderList);
  SetFileApisToOEM();  // as the host does
  const char* indexName = module.Panel->UseInfo2 ? "INFO2" : "INFO";
  const size_t size = static_cast<size_t>(module.Panel->RecordSize);
  const std::vector<Entry> before = Listing(module);
  ASSERT_FALSE(before.empty());
  for (const std::string& folder : SplitFolders(folderList)) {
    SCOPED_TRACE(folder);
    const std::string old = IndexOf(folder, indexName);
    if (old.empty()) continue;
    ASSERT_TRUE(RewriteIndex(*module.Panel, folder.c_str()) || old.size() <= 20);
    const std::string now = IndexOf(folder, indexName);
    size_t listed = 0;
    for (const Entry& e : before)
      if (e.real.rfind(folder + "\\", 0) == 0) ++listed;
    if (listed == 0) {
      EXPECT_TRUE(now.empty());
      continue;
    }
    ASSERT_EQ((now.size() - 20) % size, 0u);
    EXPECT_EQ(now.substr(0, 20), old.substr(0, 20));
    EXPECT_EQ((now.size() - 20) / size, listed);
    size_t at = 20;  // each kept record, in order, is one of the old ones
    for (size_t k = 20; k + size <= now.size(); k += size) {
      while (at + size <= old.size() && old.compare(at, size, now, k, size) != 0) at += size;
      ASSERT_LT(at, old.size()) << "record " << (k - 20) / size << " is not an old one";
      at += size;
    }
    ASSERT_TRUE(RewriteIndex(*module.Panel, folder.c_str()));
    EXPECT_EQ(IndexOf(folder, indexName), now);
  }
  EXPECT_EQ(Listing(module), before);
  SetFileApisToANSI();
}

struct Sample {
  const char* file;
  bool nt;
  const char* shell32;
  UINT ansi, oem;
};

TEST(RewriteRoundTrip, RealSamples) {
  for (const Sample& s : {Sample{"INFO-NT-en-1", true, "4.0.1381.4", 1252, 437},
                          Sample{"INFO2-sample2", false, "4.72.3110.1", 1252, 437},
                          Sample{"INFO2-sample1", true, "6.0.2900.2180", 936, 936},
                          Sample{"INFO2-sample1", true, "6.0.2900.2180", 1252, 437},
                          Sample{"INFO2-trunc", true, "6.0.2900.2180", 936, 936}}) {
    SCOPED_TRACE(std::string(s.file) + " " + std::to_string(s.ansi));
    emu::MachineSpec desc = s.nt ? emu::MachineDesc("nt4") : emu::MachineDesc("win98");
    desc.shell32Version = s.shell32;
    desc.ansiCodePage = s.ansi;
    desc.oemCodePage = s.oem;
    TestMachine machine(desc);
    const std::string index = ReadWhole(SamplesDir() + "/" + s.file);
    ASSERT_FALSE(index.empty());
    const bool info2 = std::string(s.file).rfind("INFO2", 0) == 0;
    const std::string folder = s.nt ? "RECYCLER/S-1-5-21-1" : "RECYCLED";
    machine.File('C', folder + "/" + (info2 ? "INFO2" : "INFO"), index);
    // The stored items as the shell names them, from the published listing
    // (which the truncated sample lacks: its four whole records are given).
    std::istringstream published(ReadWhole(SamplesDir() + "/" + s.file + ".txt"));
    std::vector<std::pair<int, std::string>> live;
    bool table = false;
    for (std::string line; std::getline(published, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("Index\t", 0) == 0) table = true;
      std::vector<std::string> f;
      std::istringstream cols(line);
      for (std::string c; std::getline(cols, c, '\t');) f.push_back(c);
      if (table && f.size() >= 5 && f[2] == "FALSE") live.push_back({std::atoi(f[0].c_str()), f[4]});
    }
    if (live.empty()) live = {{1, "C:\\a.txt"}, {2, "C:\\a.lnk"}, {3, "C:\\a.bmp"}, {4, "C:\\a.doc"}};
    bool first = true;
    for (const auto& [number, path] : live) {
      if (first) {  // one stored item removed behind the shell's back
        first = false;
        continue;
      }
      std::string last = path.substr(path.find_last_of('\\') + 1);
      size_t dot = last.find_last_of('.');
      std::string ext = dot == std::string::npos ? "" : last.substr(dot);
      if (ext.find(' ') != std::string::npos) ext.clear();
      const std::string stored = "D" + std::string(1, static_cast<char>(std::tolower(path[0]))) +
                                 std::to_string(number) + ext;
      if (ext.empty())
        machine.Folder('C', folder + "/" + stored);
      else
        machine.File('C', folder + "/" + stored, "x");
    }
    std::string winFolder = "C:\\" + folder;
    for (char& c : winFolder)
      if (c == '/') c = '\\';
    ExpectRoundTrip(winFolder);
  }
}

TEST(RewriteRoundTrip, DemoMachines) {
  for (bool nt : {false, true}) {
    SCOPED_TRACE(nt ? "Windows XP" : "Windows 98");
    std::string tmpl = (std::filesystem::temp_directory_path() / "rbdemo-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    ASSERT_TRUE(demo::Build(tmpl, nt ? demo::WindowsXpPlan() : demo::Windows98Plan()));
    ExpectRoundTrip(OSInfoRecPath());
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
  }
}

}  // namespace
