// What opening a large bin costs, as a user meets it, for bins of 1,000,
// 10,000 and 100,000 records (280-byte records on a Windows 98 machine,
// 800-byte ones on a Windows NT machine). About half of the original paths
// hold characters outside ASCII (all of them in the machine's ANSI and OEM
// code pages), one record in twenty is gone (restored: its path emptied) and
// one in twenty has no stored file; stored files are named as the shell
// names them ("Dc12.txt" for a record that asks for "dc12.txt").
//
// Levels, each in CPU milliseconds (user and system), best of several runs:
//   floor    the unavoidable work: one read of the index, one stat() per
//            record under its exact on-disk name, a stable sort by time;
//   cold     the first listing of a newly opened panel on a newly opened
//            machine: the emulation's name caches, the panel's entries and
//            its item array are all made anew;
//   warm     a repeated listing of the same panel;
//   redraw   the redraw check when nothing changed (microseconds);
//   host     the whole opening in the host program: farhost runs the script
//            "open disks" (start-up, OpenPlugin, the three listings of an
//            opening, the host's copies, the panel printed once), measured as
//            the child's CPU time and compared with three times the floor,
//            with the child's peak memory (maxrss) and that memory beyond the
//            index's size per listed entry.
// At 100,000 records each level's time is also given as a multiple of its
// time at 10,000.
//
// Usage: listing_bench [max records] [280|800]   (default 100000, both)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_bin.h"
#include "tests/test_machine.h"

extern char** environ;

namespace {

const char kSid[] = "S-1-5-21-1004336348-1177238915-682003330-1000";

// Folder and file names, ASCII and not. The others are in Windows-1252 and
// in code page 850 alike, so every path shows in the panel as it is.
const char* const kAsciiDirs[] = {"My Documents", "Projects", "Photos", "Reports 2004"};
const char* const kWideDirs[] = {"Résumés", "Größen", "Año Nuevo", "Þórsmörk",
                                 "Ærø"};
const char* const kAsciiNames[] = {"report", "budget.final", "notes", "IMG_2231"};
const char* const kWideNames[] = {"café", "Übersicht", "niño", "Straße", "Øre"};
const char* const kExt[] = {".txt", ".doc", ".xls", "", ".jpg", ".tar.gz", ".html", ".résumé"};

std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more) cp = c & (0x3F >> more);
    ++i;
    for (int k = 0; k < more && i < utf8.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    out.push_back(static_cast<char16_t>(cp));
  }
  return out;
}

// One bin on a machine of its own.
struct Bin {
  Bin(int n, int recordSize)
      : machine([&] {
          emu::MachineSpec desc = recordSize == 800 ? emu::MachineDesc("nt4") : emu::MachineDesc("win98");
          desc.shell32Version = "5.0.3700.6705";
          desc.ansiCodePage = 1252;
          desc.oemCodePage = 850;
          return desc;
        }()),
        recordSize(recordSize) {
    const bool nt = recordSize == 800;
    std::string rel = nt ? std::string("RECYCLER/") + kSid : "RECYCLED";
    folder = std::string("C:\\") + (nt ? std::string("RECYCLER\\") + kSid : "RECYCLED");
    machine.Folder('C', rel);
    const std::string dir = machine.Drive('C') + "/" + rel;
    if (nt) Profile();

    std::vector<testbin::Record> records;
    records.reserve(static_cast<size_t>(n));
    uint64_t t = testbin::TimeOf(2004, 6, 1, 9, 0);
    for (int i = 0; i < n; ++i) {
      if (i % 3 == 0) t += 10000000ull * (1 + i % 7);  // runs of three equal times
      const bool wide = i % 2 == 1;
      const char* ext = kExt[i % 8];
      std::string path = std::string("C:\\Documents and Settings\\User") +
                         std::to_string(i % 5) + "\\" + kAsciiDirs[i % 4] + "\\" +
                         (wide ? kWideDirs[i % 5] : kAsciiDirs[(i / 4) % 4]) + " " +
                         std::to_string(i % 97) + "\\" +
                         (wide ? kWideNames[i % 5] : kAsciiNames[i % 4]) + "_" +
                         std::to_string(i) + ext;
      testbin::Record r;
      r.number = i + 1;
      r.time = t;
      if (i % 20 == 3) {
        // Gone: restored, its path emptied.
      } else if (nt) {
        // Windows 2000 and later keep such a path whole only in UTF-16.
        r.ansiPath = wide ? "C:\\DOCUME~1\\USER~1\\MYDOCU~1\\FILE~1.TXT" : path;
        r.widePath = Utf16(path);
      } else {
        r.ansiPath = emu::Utf8ToAnsi(path);
      }
      records.push_back(r);
      // The shell keeps the extension from the last dot: "x.tar.gz" is Dc5.gz.
      const char* lastDot = std::strrchr(ext, '.');
      std::string stored = "Dc" + std::to_string(i + 1) + (lastDot ? lastDot : "");
      storedOnDisk.push_back(dir + "/" + stored);
      if (i % 20 == 3 || i % 20 == 11) continue;  // gone, or its file lost
      ++live;
      if (i % 50 == 0)
        mkdir(storedOnDisk.back().c_str(), 0755);
      else
        std::ofstream(storedOnDisk.back()).put('x');
    }
    index = dir + "/INFO2";
    std::ofstream(index, std::ios::binary) << testbin::IndexBytes(records, recordSize);
    indexBytes = static_cast<long>(20 + static_cast<size_t>(n) * recordSize);
    script = machine.Dir + "/open.script";
    std::ofstream(script) << "open disks\n";
  }

  // The user's profile, by which discovery finds RECYCLER\<SID>.
  void Profile() {
    HKEY key = nullptr;
    std::string path = std::string("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\") + kSid;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
      const char image[] = "%SystemRoot%\\Profiles\\User";
      RegSetValueExA(key, "ProfileImagePath", 0, REG_EXPAND_SZ,
                     reinterpret_cast<const BYTE*>(image), sizeof(image));
      RegCloseKey(key);
    }
  }

  TestMachine machine;
  int recordSize;
  std::string folder;
  std::string index;
  long indexBytes = 0;
  std::string script;
  std::vector<std::string> storedOnDisk;
  size_t live = 0;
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
    if (r[0] && stat(bin.storedOnDisk[i].c_str(), &st) == 0) live.emplace_back(t, i);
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

template <typename F>
double BestSeconds(int repeats, F&& f) {
  double best = 1e30;
  for (int k = 0; k < repeats; ++k) best = std::min(best, f());
  return best;
}

template <typename F>
double Timed(F&& f) {
  const double start = CpuSeconds();
  f();
  return CpuSeconds() - start;
}

// One listing through the exports; the number of items.
int List(RecycledPanel* panel) {
  PluginPanelItem* items = nullptr;
  int count = 0;
  GetFindData(panel, &items, &count, 0);
  FreeFindData(panel, items, count);
  return count;
}

struct HostRun {
  double cpuSeconds = 0;
  long maxRssKb = 0;
  long itemLines = 0;
  int status = -1;
};

// Runs farhost on the bin's machine with the opening script, its output in
// a file; the child's CPU time and peak memory.
HostRun RunHost(const Bin& bin) {
  HostRun run;
  const std::string out = bin.machine.Dir + "/host.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string host = RB_FARHOST;
  std::vector<std::string> args = {host, "--machine", bin.machine.Dir, "--script", bin.script};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, host.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  run.maxRssKb = usage.ru_maxrss;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, 5, "item\t") == 0) ++run.itemLines;
  return run;
}

struct Figures {
  double floor = 0, cold = 0, warm = 0, host = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int maxRecords = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int onlySize = argc > 2 ? std::atoi(argv[2]) : 0;
  std::printf("CPU ms, best of several runs; host: the farhost child, \"open disks\"\n");
  std::printf("%-7s %6s %8s %8s %6s %8s %6s %9s %9s %6s %8s %9s\n", "records", "record",
              "floor", "cold", "x", "warm", "x", "redraw us", "host", "x3fl", "peak MiB",
              "B/entry");
  for (int recordSize : {280, 800}) {
    if (onlySize && onlySize != recordSize) continue;
    Figures at10k;
    for (int n : {1000, 10000, 100000}) {
      if (n > maxRecords) break;
      Bin bin(n, recordSize);
      const int repeats = n >= 100000 ? 3 : 10;
      Figures f;
      if (const char* loop = std::getenv("RB_BENCH_LOOP")) {
        // Only listings, for a profiler: "cold" or "warm", 20 of them.
        emu::OpenMachine(bin.machine.Dir);
        testbin::Module module(bin.folder);
        SetFileApisToOEM();
        for (int k = 0; k < 20; ++k) {
          if (std::strcmp(loop, "cold") == 0) emu::OpenMachine(bin.machine.Dir), SetFileApisToOEM();
          List(module.Panel);
          module.Host.Calls.clear();
        }
        continue;
      }

      size_t floorCount = 0;
      Floor(bin);  // the first pass fills the file system's caches
      f.floor = BestSeconds(repeats, [&] { return Timed([&] { floorCount = Floor(bin); }); });

      // Cold: the machine opened anew drops every name cache, and the panel
      // is a new one; the module's start-up is not timed.
      int listed = 0;
      f.cold = BestSeconds(repeats, [&] {
        emu::OpenMachine(bin.machine.Dir);
        testbin::Module module(bin.folder);
        SetFileApisToOEM();  // as the host runs the module
        return Timed([&] { listed = List(module.Panel); });
      });

      emu::OpenMachine(bin.machine.Dir);
      testbin::Module module(bin.folder);
      SetFileApisToOEM();
      List(module.Panel);
      f.warm = BestSeconds(repeats, [&] {
        return Timed([&] {
          List(module.Panel);
          module.Host.Calls.clear();
        });
      });

      ProcessEvent(module.Panel, FE_REDRAW, nullptr);  // takes the first stamp
      const int redraws = 2000;
      const double redraw = BestSeconds(3, [&] {
        return Timed([&] {
          for (int k = 0; k < redraws; ++k) ProcessEvent(module.Panel, FE_REDRAW, nullptr);
        });
      }) / redraws;
      module.Host.Calls.clear();

      HostRun best;
      best.cpuSeconds = 1e30;
      for (int k = 0; k < (n >= 100000 ? 2 : 3); ++k) {
        HostRun run = RunHost(bin);
        if (run.status != 0) {
          best = run;
          break;
        }
        if (run.cpuSeconds < best.cpuSeconds) best = run;
      }
      f.host = best.cpuSeconds;

      if (static_cast<size_t>(listed) != floorCount || floorCount != bin.live)
        std::printf("  (listed %d, floor found %zu, live %zu)\n", listed, floorCount, bin.live);
      if (best.status != 0 || best.itemLines != static_cast<long>(bin.live) + 1)
        std::printf("  (host exit %d, printed %ld items for %zu live)\n", best.status,
                    best.itemLines, bin.live);
      const double peakBytes = static_cast<double>(best.maxRssKb) * 1024.0;
      std::printf("%-7d %6d %8.2f %8.2f %6.2f %8.2f %6.2f %9.2f %9.2f %6.2f %8.1f %9.0f\n", n,
                  recordSize, f.floor * 1e3, f.cold * 1e3, f.cold / f.floor, f.warm * 1e3,
                  f.warm / f.floor, redraw * 1e6, f.host * 1e3, f.host / (3 * f.floor),
                  peakBytes / (1024.0 * 1024.0),
                  (peakBytes - static_cast<double>(bin.indexBytes)) / static_cast<double>(bin.live));
      if (n == 10000) at10k = f;
      if (n == 100000 && at10k.floor > 0)
        std::printf("        100k/10k: floor %.1fx, cold %.1fx, warm %.1fx, host %.1fx\n",
                    f.floor / at10k.floor, f.cold / at10k.cold, f.warm / at10k.warm,
                    f.host / at10k.host);
      std::fflush(stdout);
      SetFileApisToANSI();
    }
  }
  return 0;
}
