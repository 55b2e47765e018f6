// The cost of the restore commands' bookkeeping on large bins:
// - RewriteIndex of an index whose stored files are all present, against a
//   floor doing only the unavoidable work (one read of the index, one stat
//   per record, one write of the same bytes);
// - restoring every entry of the bin through ProcessKey F5 with
//   confirmations off, for 1,000 and 10,000 entries, to show how the time
//   grows with the selection, beside a floor of the platform calls alone
//   (making the target's folders, asking for the target, moving the file).
//   The original folders hold ten files each: the emulated platform reads a
//   folder again when it is asked for a missing name soon after the folder
//   changed, so a folder that grows with the bin would measure that instead.
//
// Usage: restore_bench [rewrite records]   (default 100000)
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_bin.h"
#include "recycle/index_rewrite.h"
#include "tests/test_machine.h"

namespace {

// A Windows 98 bin of `n` files in C:\RECYCLED, every stored file present;
// the original folders do not exist, so each restore makes its folder.
struct Bin {
  explicit Bin(int n) : machine(emu::MachineDesc("win98")) {
    const std::string dir = machine.Drive('C') + "/RECYCLED";
    machine.Folder('C', "RECYCLED");
    std::vector<testbin::Record> records;
    records.reserve(static_cast<size_t>(n));
    uint64_t t = testbin::TimeOf(2004, 6, 1, 9, 0);
    for (int i = 0; i < n; ++i) {
      if (i % 3 == 0) t += 10000000ull;
      char path[260];
      std::snprintf(path, sizeof(path), "C:\\Out\\Project %d\\report_%06d.txt", i / 10, i);
      records.push_back(testbin::Record(path, i + 1, t));
      const std::string stored = dir + "/Dc" + std::to_string(i + 1) + ".txt";
      std::ofstream(stored).put('x');
      storedOnDisk.push_back(stored);
    }
    index = dir + "/INFO2";
    std::ofstream(index, std::ios::binary) << testbin::IndexBytes(records, 280);
  }
  TestMachine machine;
  std::string index;
  std::vector<std::string> storedOnDisk;
};



// One read, one stat per record, one write of the same bytes.
void Floor(const Bin& bin) {
  FILE* f = std::fopen(bin.index.c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  const long length = std::ftell(f);
  std::string bytes(static_cast<size_t>(length), '\0');
  std::fseek(f, 0, SEEK_SET);
  if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
  std::fclose(f);
  struct stat st;
  size_t present = 0;
  for (const std::string& s : bin.storedOnDisk) present += stat(s.c_str(), &st) == 0;
  f = std::fopen(bin.index.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (present != bin.storedOnDisk.size()) std::printf("  (floor: a stored file is missing)\n");
}

double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

template <typename F>
double BestSeconds(int repeats, F&& f) {
  double best = 1e30;
  for (int k = 0; k < repeats; ++k) {
    const double start = CpuSeconds();
    f();
    best = std::min(best, CpuSeconds() - start);
  }
  return best;
}

// The platform calls of restoring the bin's files, without the module.
double RestoreFloor(int n) {
  Bin bin(n);
  SetFileApisToOEM();
  const double start = CpuSeconds();
  for (int i = 0; i < n; ++i) {
    char dir[64], to[128], from[64];
    std::snprintf(dir, sizeof dir, "C:\\Out\\Project %d", i / 10);
    std::snprintf(to, sizeof to, "%s\\report_%06d.txt", dir, i);
    std::snprintf(from, sizeof from, "C:\\RECYCLED\\Dc%d.txt", i + 1);
    CreateDirectoryA("C:\\Out", nullptr);
    CreateDirectoryA(dir, nullptr);
    if (GetFileAttributesA(to) == INVALID_FILE_ATTRIBUTES) MoveFileA(from, to);
  }
  const double seconds = CpuSeconds() - start;
  SetFileApisToANSI();
  return seconds;
}

// F5 over the whole bin; the CPU seconds of the ProcessKey call.
double RestoreAll(int n) {
  Bin bin(n);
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
  ProcessKey(module.Panel, 0x74, 0);
  const double seconds = CpuSeconds() - start;
  if (module.Panel->List.Count() != 0 || count != n)
    std::printf("  (restore-all of %d left %d entries)\n", n, module.Panel->List.Count());
  SetFileApisToANSI();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int rewriteRecords = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::printf("CPU time, best of several runs\n");
  {
    Bin bin(rewriteRecords);
    testbin::Module module("C:\\RECYCLED");
    SetFileApisToOEM();
    RewriteIndex(*module.Panel, "C:\\RECYCLED");  // warm the caches
    const double rewrite = BestSeconds(5, [&] { RewriteIndex(*module.Panel, "C:\\RECYCLED"); });
    Floor(bin);
    const double floor = BestSeconds(5, [&] { Floor(bin); });
    std::printf("RewriteIndex, %d records: %.2f ms, floor %.2f ms, ratio %.2f\n", rewriteRecords,
                rewrite * 1e3, floor * 1e3, rewrite / floor);
    SetFileApisToANSI();
  }
  double at1k = 1e30, at10k = 1e30, floor1k = 1e30, floor10k = 1e30;
  for (int k = 0; k < 3; ++k) {
    at1k = std::min(at1k, RestoreAll(1000));
    at10k = std::min(at10k, RestoreAll(10000));
    floor1k = std::min(floor1k, RestoreFloor(1000));
    floor10k = std::min(floor10k, RestoreFloor(10000));
  }
  std::printf("Restore all through F5:  1,000 entries %.2f ms (floor %.2f), 10,000 entries %.2f ms "
              "(floor %.2f); 10,000 / 1,000: %.1fx (floor %.1fx)\n",
              at1k * 1e3, floor1k * 1e3, at10k * 1e3, floor10k * 1e3, at10k / at1k,
              floor10k / floor1k);
  return 0;
}
