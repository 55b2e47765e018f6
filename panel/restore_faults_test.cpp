// Every file operation of a restore, and of the index rewrite behind it,
// made to fail in turn, one at a time: nothing is ever lost.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "panel/restore.h"
#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;

struct Stored {
  const char* inBin;   // below C:
  const char* target;  // below C:
  int record;          // the top-level record it belongs to
  const char* content;
};
const Stored kStored[] = {
    {"RECYCLED/Dc1.txt", "W/new/deep/a.txt", 1, "stored a"},
    {"RECYCLED/Dc2/x.txt", "W/dir/x.txt", 2, "stored x"},
    {"RECYCLED/Dc2/y.txt", "W/dir/y.txt", 2, "stored y"},
    {"RECYCLED/Dc2/sub/z.txt", "W/dir/sub/z.txt", 2, "stored z"},
    {"RECYCLED/Dc3.txt", "W/clash.txt", 3, "stored clash"},
};
// An item left in the bin: the rewrite writes its record back.
const Stored kLeft = {"RECYCLED/Dc4.txt", "W/stay.txt", 4, "stored stay"};
struct Existing {
  const char* path;
  const char* content;
  const char* replacement;  // what may take its place: the user said overwrite
};
const Existing kExisting[] = {
    {"W/dir/x.txt", "existing x", "stored x"},
    {"W/clash.txt", "existing clash", "stored clash"},
    {"W/keep.txt", "keep", nullptr},
};

std::set<int> RecordsIn(const std::string& index) {
  std::set<int> out;
  for (size_t at = 20; at + 280 <= index.size(); at += 280) {
    const auto* p = reinterpret_cast<const unsigned char*>(index.data() + at + 260);
    if (index[at] != '\0') out.insert(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
  }
  return out;
}

// Runs F5 over the whole bin with `fault` injected; false when the fault
// never met its call (the run did fewer such calls).
bool RunWith(const emu::Fault& fault, bool move) {
  TestMachine machine(emu::MachineDesc("win98"));
  machine.File('C', "RECYCLED/INFO2",
               IndexBytes({{"C:\\W\\new\\deep\\a.txt", 1, 10},
                           {"C:\\W\\dir", 2, 20},
                           {"C:\\W\\clash.txt", 3, 30},
                           {"C:\\W\\stay.txt", 4, 40}},
                          280));
  for (const Stored& s : kStored) machine.File('C', s.inBin, s.content);
  machine.File('C', kLeft.inBin, kLeft.content);
  for (const Existing& e : kExisting) machine.File('C', e.path, e.content);
  testbin::Module module("C:\\RECYCLED");
  PluginPanelItem* items = nullptr;
  int count = 0;
  GetFindData(module.Panel, &items, &count, 0);
  EXPECT_EQ(count, 4);
  module.Host.Selected.assign(items, items + 3);
  for (auto& item : module.Host.Selected) item.CustomColumnData = nullptr;
  FreeFindData(module.Panel, items, count);
  module.Host.CurDir = "C:\\W";
  module.Host.DialogAnswers = {4};
  module.Host.MessageAnswers.assign(16, 1);  // overwrite all

  emu::InjectFault(fault);
  if (move)
    RestoreToFolder(*module.Panel);
  else
    RestoreToOriginal(*module.Panel);
  const bool fired = emu::FaultsSpent();
  emu::ClearFaults();

  const std::string index = machine.Read('C', "RECYCLED/INFO2");
  const std::set<int> records = RecordsIn(index);
  if (index.empty()) EXPECT_TRUE(machine.Exists('C', "RECYCLED/INFO2.bak"));
  for (const Stored& s : kStored) {
    // With F6 into C:\W the targets are the same but for a.txt.
    const std::string target = move && s.record == 1 ? "W/a.txt" : s.target;
    const bool inBin = machine.Read('C', s.inBin) == s.content;
    const bool placed = machine.Read('C', target) == s.content;
    EXPECT_TRUE(inBin != placed) << s.inBin << " in the bin " << inBin << ", placed " << placed;
    if (inBin) EXPECT_EQ(records.count(s.record), 1u) << s.inBin << " lost its record";
  }
  EXPECT_EQ(machine.Read('C', kLeft.inBin), kLeft.content);
  EXPECT_EQ(records.count(kLeft.record), 1u);
  for (const Existing& e : kExisting) {
    const std::string now = machine.Read('C', e.path);
    EXPECT_TRUE(now == e.content || (e.replacement && now == e.replacement))
        << e.path << " holds \"" << now << "\"";
  }
  return fired;
}

TEST(RestoreFaults, NothingIsLostWhicheverCallFails) {
  const emu::Call calls[] = {emu::Call::MoveFile,        emu::Call::DeleteFile,
                             emu::Call::CreateDirectory, emu::Call::RemoveDirectory,
                             emu::Call::CopyFile,        emu::Call::FindFirstFile,
                             emu::Call::OpenStream,      emu::Call::StreamRead,
                             emu::Call::StreamWrite};
  int runs = 0;
  for (bool move : {false, true})
    for (emu::Call call : calls)
      for (int skip = 0; skip < 200; ++skip) {
        SCOPED_TRACE("call " + std::to_string(static_cast<int>(call)) + ", skip " +
                     std::to_string(skip) + (move ? ", F6" : ", F5"));
        // A stream's reads and writes are each one operation on the index,
        // which reaches the file in as many pieces as the C library likes.
        if ((call == emu::Call::StreamRead || call == emu::Call::StreamWrite) && skip > 2) break;
        ++runs;
        if (!RunWith({call, "", skip, 1, ERROR_ACCESS_DENIED, 0}, move)) break;
        if (::testing::Test::HasFailure()) return;
      }
  EXPECT_GT(runs, 50);
}

}  // namespace
