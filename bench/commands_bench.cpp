// The cost of the whole-bin commands on large bins:
// - deleting every entry for good through ProcessKey F8 (confirmations off),
//   for 1,000 and 10,000 entries, to show how the time grows with the
//   selection;
// - tidying (F7) a bin of 100,000 records of which 5 % are dead (their stored
//   file gone) and beside which lie 5 % orphaned stored files, against a floor
//   doing only the unavoidable work: one scan of the folder, one unlink per
//   orphan, one rewrite of the index (read it, write the live records).
//
// Usage: commands_bench [tidy records]   (default 100000)
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/test_bin.h"
#include "settings/settings.h"
#include "tests/test_machine.h"

namespace {

double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A Windows 98 bin of `n` records in C:\RECYCLED. Every twentieth record is
// dead (no stored file) when `withDead`; `orphans` stored files without a
// record lie beside them.
struct Bin {
  Bin(int n, bool withDead, int orphans) : machine(emu::MachineDesc("win98")) {
    dir = machine.Drive('C') + "/RECYCLED";
    machine.Folder('C', "RECYCLED");
    std::vector<testbin::Record> records;
    records.reserve(static_cast<size_t>(n));
    uint64_t t = testbin::TimeOf(2004, 6, 1, 9, 0);
    for (int i = 0; i < n; ++i) {
      if (i % 3 == 0) t += 10000000ull;
      char path[260];
      std::snprintf(path, sizeof(path), "C:\\Out\\Project %d\\report_%06d.txt", i / 10, i);
      records.push_back(testbin::Record(path, i + 1, t));
      if (withDead && i % 20 == 7) {
        dead.insert(i + 1);
        continue;
      }
      std::ofstream(dir + "/Dc" + std::to_string(i + 1) + ".txt").put('x');
    }
    for (int k = 0; k < orphans; ++k) {
      const std::string name = "Dc" + std::to_string(n + 1000 + k) + ".txt";
      std::ofstream(dir + "/" + name).put('o');
      orphanNames.push_back(name);
    }
    index = dir + "/INFO2";
    std::ofstream(index, std::ios::binary) << testbin::IndexBytes(records, 280);
    recordCount = n;
  }
  TestMachine machine;
  std::string dir, index;
  std::set<int> dead;
  std::vector<std::string> orphanNames;
  int recordCount = 0;
};

// The unavoidable work of tidying: one scan, one unlink per orphan, the
// index read and written back without its dead records.
double TidyFloor(int n) {
  Bin bin(n, true, n / 20);
  const double start = CpuSeconds();
  DIR* d = opendir(bin.dir.c_str());
  size_t seen = 0;
  while (dirent* e = readdir(d)) seen += e->d_name[0] == 'D';
  closedir(d);
  for (const std::string& name : bin.orphanNames) unlink((bin.dir + "/" + name).c_str());
  FILE* f = std::fopen(bin.index.c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  const long length = std::ftell(f);
  std::string bytes(static_cast<size_t>(length), '\0');
  std::fseek(f, 0, SEEK_SET);
  if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
  std::fclose(f);
  std::string kept = bytes.substr(0, 20);
  for (int i = 0; i < bin.recordCount; ++i)
    if (!bin.dead.count(i + 1)) kept.append(bytes, 20 + static_cast<size_t>(i) * 280, 280);
  f = std::fopen(bin.index.c_str(), "wb");
  std::fwrite(kept.data(), 1, kept.size(), f);
  std::fclose(f);
  const double seconds = CpuSeconds() - start;
  if (seen == 0) std::printf("  (floor saw nothing)\n");
  return seconds;
}

// F7 over the whole bin, accepted; the CPU seconds of the ProcessKey call.
double Tidy(int n) {
  Bin bin(n, true, n / 20);
  testbin::Module module("C:\\RECYCLED");
  SetFileApisToOEM();
  module.Host.MessageAnswers = {0};
  const double start = CpuSeconds();
  ProcessKey(module.Panel, 0x76, 0);
  const double seconds = CpuSeconds() - start;
  SetFileApisToANSI();
  const std::string index = bin.machine.Read('C', "RECYCLED/INFO2");
  const size_t live = static_cast<size_t>(n) - bin.dead.size();
  if (index.size() != 20 + live * 280 || bin.machine.Exists('C', "RECYCLED/" + bin.orphanNames[0]))
    std::printf("  (tidy of %d left the bin untidy)\n", n);
  return seconds;
}

// F8 over every entry of the bin; the CPU seconds of the ProcessKey call.
double DeleteAll(int n) {
  Bin bin(n, false, 0);
  testbin::Module module("C:\\RECYCLED");
  SetFileApisToOEM();
  PluginPanelItem* items = nullptr;
  int count = 0;
  GetFindData(module.Panel, &items, &count, 0);
  module.Host.Selected.assign(items, items + count);
  for (auto& item : module.Host.Selected) item.CustomColumnData = nullptr;
  FreeFindData(module.Panel, items, count);
  module.Host.Calls.clear();
  module.Host.Calls.reserve(static_cast<size_t>(n) + 16);
  const double start = CpuSeconds();
  ProcessKey(module.Panel, 0x77, 0);
  const double seconds = CpuSeconds() - start;
  if (module.Panel->List.Count() != 0 || count != n || bin.machine.Exists('C', "RECYCLED/Dc1.txt"))
    std::printf("  (delete-all of %d left %d entries)\n", n, module.Panel->List.Count());
  SetFileApisToANSI();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int tidyRecords = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::printf("CPU time, best of three runs\n");
  double at1k = 1e30, at10k = 1e30;
  for (int k = 0; k < 3; ++k) {
    at1k = std::min(at1k, DeleteAll(1000));
    at10k = std::min(at10k, DeleteAll(10000));
  }
  std::printf("Delete all through F8:  1,000 entries %.2f ms, 10,000 entries %.2f ms; "
              "10,000 / 1,000: %.1fx\n",
              at1k * 1e3, at10k * 1e3, at10k / at1k);
  double tidy = 1e30, floor = 1e30;
  for (int k = 0; k < 3; ++k) {
    tidy = std::min(tidy, Tidy(tidyRecords));
    floor = std::min(floor, TidyFloor(tidyRecords));
  }
  std::printf("Tidy through F7, %d records (5 %% dead, 5 %% orphans): %.2f ms, floor %.2f ms, "
              "ratio %.2f\n",
              tidyRecords, tidy * 1e3, floor * 1e3, tidy / floor);
  return 0;
}
