// How long the root listing takes for bins of 1,000 to 100,000 records,
// against a floor that does only the unavoidable work: read the index in one
// read, stat every stored file under its exact on-disk name, and sort by
// deletion time. Also the cost of the redraw check when nothing changed.
//
// Usage: listing_bench [max records]   (default 100000)
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

// A bin of `n` records of `recordSize` bytes in C:\RECYCLED: realistic
// paths, runs of equal deletion times, every twentieth stored file missing,
// stored files named as the shell names them (capital D).
struct Bin {
  Bin(int n, int recordSize)
      : machine([&] {
          emu::MachineSpec desc = recordSize == 800 ? emu::MachineDesc("nt4") : emu::MachineDesc("win98");
          desc.shell32Version = "5.0.3700.6705";
          return desc;
        }()) {
    static const char* kExt[] = {".txt", ".doc", ".xls", "", ".jpg", ".tar.gz", ".html"};
    std::vector<testbin::Record> records;
    records.reserve(static_cast<size_t>(n));
    const std::string dir = machine.Drive('C') + "/RECYCLED";
    machine.Folder('C', "RECYCLED");
    uint64_t t = testbin::TimeOf(2004, 6, 1, 9, 0);
    for (int i = 0; i < n; ++i) {
      if (i % 3 == 0) t += 10000000ull * (1 + i % 7);  // runs of three equal times
      const char* ext = kExt[i % 7];
      char path[260];
      std::snprintf(path, sizeof(path),
                    "C:\\Documents and Settings\\User%d\\My Documents\\Project %d\\report_%06d%s",
                    i % 5, i % 97, i, ext);
      testbin::Record r;
      r.ansiPath = path;
      r.number = i + 1;
      r.time = t;
      if (recordSize == 800)
        for (const char* p = path; *p; ++p) r.widePath.push_back(static_cast<char16_t>(*p));
      records.push_back(r);
      // The shell keeps the extension from the last dot: "x.tar.gz" is Dc5.gz.
      const char* lastDot = std::strrchr(ext, '.');
      std::string stored = "Dc" + std::to_string(i + 1) + (lastDot ? lastDot : "");
      if (i % 20 != 7) std::ofstream(dir + "/" + stored).put('x');  // else missing
      storedOnDisk.push_back(dir + "/" + stored);
    }
    index = dir + "/INFO2";
    std::ofstream(index, std::ios::binary) << testbin::IndexBytes(records, recordSize);
    this->recordSize = recordSize;
  }

  TestMachine machine;
  std::string index;
  std::vector<std::string> storedOnDisk;
  int recordSize;
};

// The floor: one read, one stat per record under its exact name, one sort.
size_t Floor(const Bin& bin) {
  FILE* f = std::fopen(bin.index.c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  const long length = std::ftell(f);
  const size_t n = static_cast<size_t>(length - 20) / static_cast<size_t>(bin.recordSize);
  std::string bytes(20 + n * static_cast<size_t>(bin.recordSize), '\0');
  std::fseek(f, 0, SEEK_SET);
  if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.assign(20, '\0');
  std::fclose(f);
  std::vector<std::pair<uint64_t, size_t>> live;
  live.reserve(n);
  struct stat st;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* r =
        reinterpret_cast<const unsigned char*>(bytes.data()) + 20 + i * bin.recordSize;
    uint64_t t = 0;
    std::memcpy(&t, r + 268, 8);
    if (stat(bin.storedOnDisk[i].c_str(), &st) == 0) live.emplace_back(t, i);
  }
  std::stable_sort(live.begin(), live.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return live.size();
}

// CPU time of the process (user and system): on a machine shared with other
// work it varies far less than the wall clock.
double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The best of `repeats` runs.
template <typename F>
double BestSeconds(int repeats, F&& f) {
  double best = 1e30;
  for (int k = 0; k < repeats; ++k) {
    double start = CpuSeconds();
    f();
    best = std::min(best, CpuSeconds() - start);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int maxRecords = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::printf("CPU time, best of several runs\n");
  std::printf("%-8s %7s %12s %12s %7s %14s\n", "records", "record", "listing ms",
              "floor ms", "ratio", "FE_REDRAW us");
  for (int recordSize : {280, 800}) {
    double listingAt10k = 0;
    for (int n : {1000, 10000, 100000}) {
      if (n > maxRecords) break;
      Bin bin(n, recordSize);
      testbin::Module module("C:\\RECYCLED");
      SetFileApisToOEM();  // as the host runs the module
      const int repeats = n >= 100000 ? 5 : 15;

      int listed = 0;
      auto listing = [&] {
        PluginPanelItem* items = nullptr;
        int count = 0;
        GetFindData(module.Panel, &items, &count, 0);
        listed = count;
        FreeFindData(module.Panel, items, count);
        module.Host.Calls.clear();
      };
      listing();  // warm: the first pass fills the file system's caches
      const double listingSec = BestSeconds(repeats, listing);

      size_t floorCount = 0;
      Floor(bin);
      const double floorSec = BestSeconds(repeats, [&] { floorCount = Floor(bin); });

      ProcessEvent(module.Panel, FE_REDRAW, nullptr);  // takes the first stamp
      const int redraws = 2000;
      const double redrawSec = BestSeconds(3, [&] {
        for (int k = 0; k < redraws; ++k) ProcessEvent(module.Panel, FE_REDRAW, nullptr);
      }) / redraws;
      module.Host.Calls.clear();

      if (static_cast<size_t>(listed) != floorCount)
        std::printf("  (listed %d, floor found %zu)\n", listed, floorCount);
      std::printf("%-8d %7d %12.2f %12.2f %7.2f %14.2f", n, recordSize, listingSec * 1e3,
                  floorSec * 1e3, listingSec / floorSec, redrawSec * 1e6);
      if (n == 10000) listingAt10k = listingSec;
      if (n == 100000 && listingAt10k > 0)
        std::printf("   100k/10k: %.1fx", listingSec / listingAt10k);
      std::printf("\n");
      SetFileApisToANSI();
    }
  }
  return 0;
}
