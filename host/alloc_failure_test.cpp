// No exception crosses an export. Every allocation the module makes while a
// panel is opened, listed, walked through and refreshed is made to fail in
// turn: the export in which it fails ends with its "nothing done" result,
// the host's screen saves stay paired, nothing leaks (the sanitizer build's
// leak check sees it), and the next calls with memory work as before.
//
// Allocations are failed through a replacement of the global allocation
// functions that throws (or, for the nothrow forms, returns null) at the
// Nth counted allocation. Only the module's own allocations count: the
// system calls it makes (the emulation) and the host's services (the fake
// host) never throw on Windows, so allocations made for them are let be.
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/exports.h"
#include "host/state.h"
#include "tests/test_bin.h"
#include "tests/module_support.h"
#include "tests/fake_host.h"
#include "tests/test_machine.h"

namespace {

struct Injector {
  bool Armed = false;
  int Paused = 0;           // inside the host's services, or the injector
  long Counted = 0;         // the module's allocations since armed
  long FailAt = 0;          // 1-based; the allocation that fails
  bool Failed = false;      // that allocation was reached
  uintptr_t EmuBegin = 0;   // where the emulation's code lies
  uintptr_t EmuEnd = 0;
};
Injector g;

int FindEmulation(dl_phdr_info* info, size_t, void*) {
  if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libwinemu")) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    uintptr_t begin = info->dlpi_addr + ph.p_vaddr, end = begin + ph.p_memsz;
    if (!g.EmuBegin || begin < g.EmuBegin) g.EmuBegin = begin;
    if (end > g.EmuEnd) g.EmuEnd = end;
  }
  return 1;
}

// True when the emulation is on the call stack: the allocation is made for
// a system call.
bool ForEmulation() {
  void* frames[96];
  int n = backtrace(frames, 96);
  for (int i = 0; i < n; ++i) {
    uintptr_t at = reinterpret_cast<uintptr_t>(frames[i]);
    if (at >= g.EmuBegin && at < g.EmuEnd) return true;
  }
  return false;
}

bool FailThisOne() {
  if (!g.Armed || g.Paused) return false;
  ++g.Paused;  // the stack walk may allocate
  const bool emulation = ForEmulation();
  --g.Paused;
  if (emulation) return false;
  if (++g.Counted != g.FailAt) return false;
  g.Failed = true;
  return true;
}

void* Allocate(std::size_t n) {
  if (FailThisOne()) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t n) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// The host's services as the fake host gives them, called with the
// injector paused.
PluginStartupInfo Real;
struct Pause {
  Pause() { ++g.Paused; }
  ~Pause() { --g.Paused; }
};
const char* FARAPI PausedGetMsg(int module, int id) {
  Pause p;
  return Real.GetMsg(module, id);
}
int FARAPI PausedControl(HANDLE h, int command, void* param) {
  Pause p;
  return Real.Control(h, command, param);
}
HANDLE FARAPI PausedSaveScreen(int x1, int y1, int x2, int y2) {
  Pause p;
  return Real.SaveScreen(x1, y1, x2, y2);
}
void FARAPI PausedRestoreScreen(HANDLE screen) {
  Pause p;
  Real.RestoreScreen(screen);
}

// Runs one call of an export with the injector unpaused: the test's own
// work around the calls allocates without counting.
template <typename Call>
auto Export(Call call) {
  --g.Paused;
  struct Repause {
    ~Repause() { ++g.Paused; }
  } repause;
  return call();
}

using testbin::IndexBytes;

struct AllocationFailures : ::testing::Test {
  AllocationFailures() : machine(emu::MachineDesc("nt4")) {
    // Two users' worth of records: files, a deleted folder to walk into,
    // names outside ASCII (converted on their way to the panel).
    machine.File('C', "RECYCLER/S-1-5-21-1/Dc1.txt", "one");
    machine.File('C', "RECYCLER/S-1-5-21-1/Dc2/a.txt", "a");
    machine.File('C', "RECYCLER/S-1-5-21-1/Dc2/sub/b.txt", "bb");
    machine.File('C', "RECYCLER/S-1-5-21-1/Dc3.doc", "resume");
    machine.File('C', "RECYCLER/S-1-5-21-1/INFO",
                 IndexBytes({{"C:\\Docs\\one.txt", 1, 300},
                             {"C:\\Docs\\Old", 2, 100},
                             {"C:\\DOCUME~1\\RSUM~1.DOC", 3, 200, u"C:\\Docs\\R\u00e9sum\u00e9.doc"},
                             {"C:\\gone.txt", 4, 50}},
                            800));
    AddProfiles({"S-1-5-21-1"});
    ResetModuleState();
    if (!g.EmuBegin) dl_iterate_phdr(FindEmulation, nullptr);
    void* warm[4];
    backtrace(warm, 4);  // its first call loads what it needs
    Real = host.StartupInfo();
    PluginStartupInfo info = Real;
    info.GetMsg = PausedGetMsg;
    info.Control = PausedControl;
    info.SaveScreen = PausedSaveScreen;
    info.RestoreScreen = PausedRestoreScreen;
    SetStartupInfo(&info);
  }
  ~AllocationFailures() override {
    g.Armed = false;
    ResetModuleState();
  }

  // Opens a panel, lists it in view mode 6, walks into the deleted folder
  // and one level further, back up, to the root, and lets it notice a view
  // change and a redraw. What each export gave, one line per call.
  std::vector<std::string> Session() {
    Pause testCode;
    std::vector<std::string> out;
    HANDLE h = Export([] { return OpenPlugin(OPEN_PLUGINSMENU, 0); });
    out.push_back(h == INVALID_HANDLE_VALUE ? "OpenPlugin -1" : "OpenPlugin");
    if (h == INVALID_HANDLE_VALUE) return out;
    auto list = [&] {
      OpenPluginInfo info = {};
      Export([&] { GetOpenPluginInfo(h, &info); });
      PluginPanelItem* items = nullptr;
      int count = 0;
      int listed = Export([&] { return GetFindData(h, &items, &count, 0); });
      std::string line = "GetFindData " + std::to_string(listed);
      for (int i = 0; i < count; ++i) {
        line += std::string(" ") + items[i].FindData.cFileName;
        for (int c = 0; c < items[i].CustomColumnNumber; ++c)
          line += std::string("|") + items[i].CustomColumnData[c];
      }
      Export([&] { FreeFindData(h, items, count); });
      out.push_back(line);
    };
    auto cd = [&](const char* dir) {
      int changed = Export([&] { return SetDirectory(h, dir, 0); });
      out.push_back(std::string("SetDirectory ") + dir + " " + std::to_string(changed));
    };
    auto event = [&](int what) {
      int result = Export([&] { return ProcessEvent(h, what, nullptr); });
      out.push_back("ProcessEvent " + std::to_string(result));
    };
    host.ViewMode = 6;
    list();
    cd("C:\\Docs\\Old");
    list();
    cd("C:\\Docs\\Old\\sub");
    list();
    cd("..");
    cd("..");
    list();
    host.ViewMode = 7;
    event(FE_CHANGEVIEWMODE);
    for (int i = 0; i < Folders.Count; ++i) *Folders.Stamps[i] = FILETIME{};  // not seen yet
    event(FE_REDRAW);
    list();
    ClosePlugin(h);  // closing is not part of what is tried
    return out;
  }

  TestMachine machine;
  FakeHost host;
};

TEST_F(AllocationFailures, EveryFailureEndsItsCallAndTheNextCallsWork) {
  const std::vector<std::string> expected = Session();
  ASSERT_EQ(expected.size(), 12u);
  EXPECT_EQ(expected[1].rfind("GetFindData 1 C:\\Docs\\Old|dc2|", 0), 0u) << expected[1];
  host.Take();

  long tried = 0;
  for (long n = 1;; ++n) {
    g = Injector{false, 0, 0, n, false, g.EmuBegin, g.EmuEnd};
    g.Armed = true;
    const std::vector<std::string> got = Session();
    g.Armed = false;
    if (!g.Failed) break;  // the session made fewer than n allocations
    ++tried;

    // The host's screen is given back as often as it was saved.
    long saved = 0, restored = 0;
    for (const std::string& call : host.Take()) {
      saved += call == "SaveScreen";
      restored += call == "RestoreScreen";
    }
    EXPECT_EQ(saved, restored) << "allocation " << n;
    // The exports' results are theirs: success, or nothing done.
    for (const std::string& line : got)
      EXPECT_TRUE(line.rfind("GetFindData 0", 0) == 0 || line == "OpenPlugin -1" ||
                  line.rfind("SetDirectory", 0) == 0 || line.rfind("GetFindData 1", 0) == 0 ||
                  line == "ProcessEvent 0" || line == "OpenPlugin")
          << "allocation " << n << ": " << line;

    EXPECT_EQ(Session(), expected) << "after allocation " << n << " failed";
    host.Take();
  }
  // Opening, listing and navigating allocate: the loop has tried them.
  EXPECT_GT(tried, 10);
}

}  // namespace
