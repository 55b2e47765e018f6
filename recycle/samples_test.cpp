// The reader and the listing on index files copied off real Windows systems,
// set up as a user's machine would hold them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "panel/listing.h"
#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

struct Published {
  int number;
  std::string time;  // "YYYY-MM-DD hh:mm:ss", UTC
  bool gone;
  std::string path;  // UTF-8
};

// The published listing beside a sample.
std::vector<Published> ReadListing(const std::string& path) {
  std::vector<Published> out;
  std::istringstream in(ReadWholeFile(path).value_or(""));
  std::string line;
  bool table = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Index\t", 0) == 0) {
      table = true;
      continue;
    }
    if (!table || line.empty()) continue;
    std::vector<std::string> f;
    std::istringstream cols(line);
    for (std::string c; std::getline(cols, c, '\t');) f.push_back(c);
    if (f.size() < 5) continue;
    out.push_back({std::atoi(f[0].c_str()), f[1], f[2] == "TRUE", f[4]});
  }
  return out;
}

// The name the shell stores an item under: "D", drive letter, number and the
// extension, where a blank after the last dot means there is none.
std::string ShellStoredName(const Published& p) {
  std::string last = p.path.substr(p.path.find_last_of('\\') + 1);
  size_t dot = last.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : last.substr(dot);
  if (ext.find(' ') != std::string::npos) ext.clear();
  char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(p.path[0])));
  return "D" + std::string(1, drive) + std::to_string(p.number) + ext;
}

// "DD.MM.YY hh:mm" of a published time.
std::string ShownTime(const std::string& t) {
  return t.substr(8, 2) + "." + t.substr(5, 2) + "." + t.substr(2, 2) + " " + t.substr(11, 5);
}

struct Sample {
  const char* file;
  const char* indexName;
  bool nt;
  const char* shell32;
  UINT ansi, oem;
};

emu::MachineSpec SpecFor(const Sample& s) {
  emu::MachineSpec desc = s.nt ? emu::MachineDesc("nt4") : emu::MachineDesc("win98");
  if (s.nt) {
    desc.majorVersion = 5;
    desc.minorVersion = 1;
    desc.buildNumber = 2600;
  }
  desc.shell32Version = s.shell32;
  desc.ansiCodePage = s.ansi;
  desc.oemCodePage = s.oem;
  return desc;
}

const char* const kUserFolder = "RECYCLER/S-1-5-21-1004336348-1177238915-682003330-1000";

class SamplesTest : public ::testing::TestWithParam<Sample> {};

TEST_P(SamplesTest, ListsEveryLiveRecordAsPublished) {
  const Sample& s = GetParam();
  const std::string index = SampleFile(s.file);
  ASSERT_FALSE(index.empty()) << "sample not found in " << SamplesDir();
  const std::vector<Published> published = ReadListing(SamplesDir() + "/" + s.file + ".txt");

  TestMachine machine(SpecFor(s));
  const std::string folder = s.nt ? kUserFolder : "RECYCLED";
  std::string winFolder = "C:\\" + folder;
  for (char& c : winFolder)
    if (c == '/') c = '\\';
  machine.File('C', folder + "/" + s.indexName, index);

  // Every record that is not gone gets its stored file, but for the first
  // live one, whose item some other program removed.
  std::vector<Published> expected;
  bool skippedOne = false;
  for (const Published& p : published) {
    if (p.gone) continue;
    if (!skippedOne) {
      skippedOne = true;
      continue;
    }
    if (p.path.find_last_of('.') == std::string::npos ||
        ShellStoredName(p).find('.') == std::string::npos)
      machine.Folder('C', folder + "/" + ShellStoredName(p));
    else
      machine.File('C', folder + "/" + ShellStoredName(p), "x");
    expected.push_back(p);
  }

  testbin::Module module(winFolder, 6);
  SetFileApisToOEM();  // as the host does
  PluginPanelItem* items = nullptr;
  int count = 0;
  ASSERT_EQ(GetFindData(module.Panel, &items, &count, 0), TRUE);
  ASSERT_EQ(count, static_cast<int>(expected.size()));
  for (int i = 0; i < count; ++i) {
    const Published& p = expected[static_cast<size_t>(i)];
    EXPECT_EQ(emu::OemToUtf8(items[i].FindData.cFileName), p.path) << "record " << p.number;
    ASSERT_EQ(Copy(items[i].CustomColumnNumber), 2);
    EXPECT_EQ(std::string(items[i].CustomColumnData[0]).substr(0, ("dc" + std::to_string(p.number)).size()),
              "dc" + std::to_string(p.number));
    EXPECT_STREQ(items[i].CustomColumnData[1], ShownTime(p.time).c_str()) << p.number;
  }
  FreeFindData(module.Panel, items, count);
  SetFileApisToANSI();
}

INSTANTIATE_TEST_SUITE_P(
    RealIndexes, SamplesTest,
    ::testing::Values(Sample{"INFO-NT-en-1", "INFO", true, "4.0.1381.4", 1252, 437},
                      Sample{"INFO2-sample2", "INFO2", false, "4.72.3110.1", 1252, 437},
                      Sample{"INFO2-sample1", "INFO2", true, "6.0.2900.2180", 936, 936}),
    [](const ::testing::TestParamInfo<Sample>& info) {
      std::string name = info.param.file;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

TEST(Samples, AnEmptyIndexListsNothing) {
  TestMachine machine(SpecFor({"", "", true, "6.0.2900.2180", 1252, 437}));
  machine.File('C', std::string(kUserFolder) + "/INFO2", SampleFile("INFO2-empty"));
  testbin::Module module("C:\\RECYCLER\\S-1-5-21-1004336348-1177238915-682003330-1000");
  EXPECT_TRUE(module.Panel->ReadIndex("C:\\RECYCLER\\S-1-5-21-1004336348-1177238915-682003330-1000"));
  EXPECT_EQ(module.Names(), std::vector<std::string>{});
}

// Cut short in its fifth record: the four whole records are read, the cut
// one is ignored. Where the code page holds the long UTF-16 path it is shown;
// the last record's long name has characters 936 lacks, so its short ANSI
// form stays.
TEST(Samples, ATruncatedIndexGivesItsWholeRecords) {
  TestMachine machine(SpecFor({"", "", true, "6.0.2900.2180", 936, 936}));
  const std::string index = SampleFile("INFO2-trunc");
  ASSERT_EQ(index.size(), 4015u);
  const std::string folder = kUserFolder;
  machine.File('C', folder + "/INFO2", index);
  for (const char* stored : {"Dc1.txt", "Dc2.lnk", "Dc3.bmp", "Dc4.doc"})
    machine.File('C', folder + "/" + stored, "x");
  testbin::Module module("C:\\RECYCLER\\S-1-5-21-1004336348-1177238915-682003330-1000");
  SetFileApisToOEM();
  std::vector<std::string> names;
  for (const std::string& n : module.Names()) names.push_back(emu::OemToUtf8(n));
  SetFileApisToANSI();
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "C:\\Documents and Settings\\Nobody\\桌面\\ABC新增文字文件.txt",
                "C:\\Documents and Settings\\Nobody\\桌面\\Mozilla Firefox.lnk",
                "C:\\Documents and Settings\\Nobody\\" + std::string("12345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901") + ".bmp",
                "C:\\temp\\ODULLU~1.DOC",
            }));
}

}  // namespace
