// Every file operation of F8, Shift+F8, F7 and PutFiles made to fail in
// turn, one at a time: nothing outside the bin is touched but what PutFiles
// puts in, a stored item goes only when the command was meant to remove it,
// every stored item left keeps its record, and an index (or, when the bin
// became empty, its backup) is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/test_bin.h"
#include "settings/settings.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;

enum class Command { Delete, Empty, Tidy, Put };

std::set<int> RecordsIn(const std::string& index) {
  std::set<int> out;
  for (size_t at = 20; at + 280 <= index.size(); at += 280) {
    const auto* p = reinterpret_cast<const unsigned char*>(index.data() + at + 260);
    if (index[at] != '\0') out.insert(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
  }
  return out;
}

// The record number a stored name carries ("Dc12.txt": 12), or -1.
int NumberOf(const std::string& name) {
  if (name.size() < 3 || (name[0] != 'D' && name[0] != 'd') || !std::isdigit((unsigned char)name[2]))
    return -1;
  return std::atoi(name.c_str() + 2);
}

struct Outside {
  const char* path;
  const char* content;
};
const Outside kOutside[] = {
    {"Outside/keep.txt", "behind the link"},
    {"Docs/stay.txt", "stay"},
};

// The shell's own emptying (SHEmptyRecycleBinA after Shift+F8) is left out:
// what it does when one of its deletions fails is the shell's affair.
emu::MachineSpec WithoutShellEmptying() {
  emu::MachineSpec desc = emu::MachineDesc("win98");
  desc.shell32HasEmptyRecycleBin = false;
  return desc;
}

bool RunWith(const emu::Fault& fault, Command command) {
  namespace fs = std::filesystem;
  TestMachine machine(WithoutShellEmptying());
  machine.File('C', "RECYCLED/INFO2",
               IndexBytes({{"C:\\Docs\\a.txt", 1, 10},
                           {"C:\\Docs\\Folder", 2, 20},
                           {"C:\\Docs\\b.txt", 3, 30},
                           {"C:\\Docs\\dead.txt", 4, 40}},
                          280));
  machine.File('C', "RECYCLED/DESKTOP.INI", "ini");
  machine.File('C', "RECYCLED/Dc1.txt", "a");
  machine.File('C', "RECYCLED/Dc2/ro.txt", "read-only");
  machine.File('C', "RECYCLED/Dc2/sub/x.txt", "x");
  machine.File('C', "RECYCLED/Dc3.txt", "b");
  machine.File('C', "RECYCLED/Dc9.txt", "orphan");
  for (const Outside& o : kOutside) machine.File('C', o.path, o.content);
  machine.File('C', "Docs/put.txt", "put");
  fs::permissions(machine.Drive('C') + "/RECYCLED/Dc2/ro.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
  fs::create_directory_symlink(machine.Drive('C') + "/Outside", machine.Drive('C') + "/RECYCLED/Dc2/sub/link");

  testbin::Module module("C:\\RECYCLED");
  Opt.EnableConfirmation = 1;
  PluginPanelItem* items = nullptr;
  int count = 0;
  GetFindData(module.Panel, &items, &count, 0);
  EXPECT_EQ(count, 3);
  for (int i = 0; i < count; ++i) {
    const std::string name = items[i].FindData.cFileName;
    if (name == "C:\\Docs\\a.txt" || name == "C:\\Docs\\Folder") {
      module.Host.Selected.push_back(items[i]);
      module.Host.Selected.back().CustomColumnData = nullptr;
      module.Host.Selected.back().CustomColumnNumber = 0;
    }
  }
  FreeFindData(module.Panel, items, count);
  module.Host.MessageAnswers = {0};
  module.Host.CurDir = "C:\\Docs";

  emu::InjectFault(fault);
  std::set<int> meant;  // records whose stored items the command removes
  switch (command) {
    case Command::Delete:
      ProcessKey(module.Panel, 0x77, 0);
      meant = {1, 2};
      break;
    case Command::Empty:
      ProcessKey(module.Panel, 0x77, 4);
      meant = {1, 2, 3, 9};
      break;
    case Command::Tidy:
      ProcessKey(module.Panel, 0x76, 0);
      meant = {9};
      break;
    case Command::Put: {
      PluginPanelItem put = {};
      std::snprintf(put.FindData.cFileName, sizeof(put.FindData.cFileName), "put.txt");
      PutFiles(module.Panel, &put, 1, 0, 0);
      break;
    }
  }
  const bool fired = emu::FaultsSpent();
  emu::ClearFaults();

  for (const Outside& o : kOutside) EXPECT_EQ(machine.Read('C', o.path), o.content) << o.path;
  const std::string index = machine.Read('C', "RECYCLED/INFO2");
  const std::set<int> records = RecordsIn(index);
  if (!machine.Exists('C', "RECYCLED/INFO2")) {
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(machine.Exists('C', "RECYCLED/INFO2.bak"));
  }
  // Every stored item still there keeps its record, or was an orphan.
  std::set<int> present;
  for (const auto& entry : fs::directory_iterator(machine.Drive('C') + "/RECYCLED")) {
    const std::string name = entry.path().filename().string();
    const int number = NumberOf(name);
    if (number < 0) continue;
    present.insert(number);
    if (number != 9) {
      EXPECT_EQ(records.count(number), 1u) << name << " lost its record";
    }
  }
  // Gone only when meant to go.
  for (int number : {1, 2, 3, 9})
    if (!present.count(number)) {
      EXPECT_EQ(meant.count(number), 1u) << number << " went unasked";
    }
  EXPECT_TRUE(machine.Exists('C', "RECYCLED/DESKTOP.INI"));
  // PutFiles moves exactly its item into the bin, with a record.
  if (!machine.Exists('C', "Docs/put.txt")) {
    EXPECT_EQ(command, Command::Put);
    EXPECT_EQ(machine.Read('C', "RECYCLED/Dc5.txt"), "put");
    EXPECT_EQ(records.count(5), 1u);
  }
  return fired;
}

TEST(CommandFaults, NothingIsLostWhicheverCallFails) {
  const emu::Call calls[] = {emu::Call::DeleteFile,      emu::Call::RemoveDirectory,
                             emu::Call::FindFirstFile,   emu::Call::MoveFile,
                             emu::Call::CopyFile,        emu::Call::CreateDirectory,
                             emu::Call::OpenStream,      emu::Call::StreamRead,
                             emu::Call::StreamWrite,     emu::Call::ShellOperation,
                             emu::Call::SetCurrentDirectory, emu::Call::GetCurrentDirectory};
  int runs = 0;
  for (Command command : {Command::Delete, Command::Empty, Command::Tidy, Command::Put})
    for (emu::Call call : calls)
      for (int skip = 0; skip < 200; ++skip) {
        SCOPED_TRACE("command " + std::to_string(static_cast<int>(command)) + ", emu::Call " +
                     std::to_string(static_cast<int>(call)) + ", skip " + std::to_string(skip));
        if ((call == emu::Call::StreamRead || call == emu::Call::StreamWrite) && skip > 3) break;
        // PutFiles writes nothing itself: the index it grows is the shell's.
        if (command == Command::Put && call == emu::Call::StreamWrite) break;
        ++runs;
        if (!RunWith({call, "", skip, 1, ERROR_ACCESS_DENIED, 0}, command)) break;
        if (::testing::Test::HasFailure()) return;
      }
  EXPECT_GT(runs, 60);
}

}  // namespace
