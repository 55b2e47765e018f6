/*
 * Checks how SetStartupInfo loads the module's settings from the registry: which stored values it
 * keeps, which ones it fills with defaults and writes back, in what order it writes them, and when
 * it rebuilds the recycle folder table and writes the Trove.Dbg log. Each case builds an emulated
 * win98 machine with a C:\RECYCLED folder, clears the module's globals and takes a startup record
 * from a FakeHost. It then compares the stored values, the Opt fields and the folder table.
 * Looping cases build a fresh machine for each round and end each round with ExitFAR.
 */
#include "settings/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/exports.h"
#include "host/state.h"
#include "tests/module_support.h"
#include "tests/fake_host.h"
#include "tests/test_machine.h"

namespace {

// The nine setting names in the order every vector here is indexed by: StoreAll, Stored, InMemory,
// kDefaults and each case's vectors line up with this list position by position, and
// DefaultsAreWrittenInTheirOrder expects the defaults to be written in this same order.
const char* const kOrder[] = {
    "AddToDisksMenu",  "DisksMenuDigit",    "PathToRecycled",
    "EnableConfirmation", "AutomaticPathDetect", "UseStdEmptyRecycle",
    "AutoSavePanelMode", "RecyclePanelMode", "DebugMode"};

// The constructor opens the fixture's machine before clearing the module state, and the destructor
// clears it again, so no test passes Opt, the folder table or navigation on to the next one.
struct StartupTest : ::testing::Test {
  StartupTest() : machine(emu::MachineDesc("win98")) {
    // The folder that the discovered default path list "C:\RECYCLED;" points at.
    machine.Folder('C', "RECYCLED");
    ResetModuleState();
    // StartupInfo also makes this FakeHost the current host, so the record's services record into
    // it.
    info = host.StartupInfo();
  }
  ~StartupTest() override { ResetModuleState(); }

  // Stores values[i] under kOrder[i]; callers pass at most nine values.
  void StoreAll(std::vector<std::string> values) {
    for (size_t i = 0; i < values.size(); ++i) StoreSetting(kOrder[i], values[i]);
  }
  // A value that is absent or unreadable reads back as "<missing>", which lets a test tell a
  // failed write from an empty value.
  std::vector<std::string> Stored() {
    std::vector<std::string> values;
    for (const char* name : kOrder) values.push_back(StoredSetting(name).value_or("<missing>"));
    return values;
  }
  // Opt's numbers are turned into decimal text so that one vector compares against both the store
  // and kDefaults.
  std::vector<std::string> InMemory() {
    auto n = [](int v) { return std::to_string(v); };
    return {n(Opt.AddToDisksMenu),     n(Opt.DisksMenuDigit),     Opt.PathToRecycled,
            n(Opt.EnableConfirmation), n(Opt.AutomaticPathDetect), n(Opt.UseStdEmptyRecycle),
            n(Opt.AutoSavePanelMode),  n(Opt.RecyclePanelMode),    n(Opt.DebugMode)};
  }
  // Folders.Count bounds the read of Paths.
  std::vector<std::string> Table() {
    std::vector<std::string> paths;
    for (int i = 0; i < Folders.Count; ++i) paths.push_back(Folders.Paths[i]);
    return paths;
  }
  // The tests take this file at the root of C as the sign that discovery ran with DebugMode set.
  bool LogWritten() { return ReadWholeFile(machine.Drive('C') + "/Trove.Dbg").has_value(); }

  TestMachine machine;
  FakeHost host;
  PluginStartupInfo info;
};

// In kOrder positions: PathToRecycled is the discovered list with its trailing ';',
// RecyclePanelMode is 4, and the rest are 1 or 0.
const std::vector<std::string> kDefaults = {"1", "1", "C:\\RECYCLED;", "1", "0",
                                            "0", "0", "4",             "0"};

TEST_F(StartupTest, FirstStartWritesTheDefaultsAndUsesThemAtOnce) {
  // A stale navigation directory that the start must clear.
  std::strcpy(Nav.RealDir, "C:\\RECYCLED\\Dc1");
  SetStartupInfo(&info);

  // The FakeHost record carries ModuleNumber 7, and the module copies it into Info.
  EXPECT_EQ(Info.ModuleNumber, 7);
  EXPECT_STREQ(SettingsKey, kTestSettingsKey);
  EXPECT_STREQ(Nav.RealDir, "");
  EXPECT_EQ(Stored(), kDefaults);
  // Every default is stored as REG_SZ text, numbers included.
  for (const char* name : kOrder) {
    DWORD type = 0;
    StoredSetting(name, &type);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << name;
  }
  EXPECT_EQ(InMemory(), kDefaults);
  EXPECT_EQ(Table(), std::vector<std::string>{"C:\\RECYCLED"});
  // Both halves of the first entry's stamp are zero, checked together as a single OR.
  EXPECT_EQ(Folders.Stamps[0]->dwLowDateTime | Folders.Stamps[0]->dwHighDateTime, 0u);
  EXPECT_FALSE(LogWritten());  // DebugMode read as 0
}

// A write that fails leaves its value missing: the n-th write of the
// sequence failing must leave exactly the n-th name missing.
TEST_F(StartupTest, DefaultsAreWrittenInTheirOrder) {
  // On a fresh machine every setting starts out absent, so the defaults branch writes all nine
  // values and round n can target the n-th write.
  for (int n = 0; n < 9; ++n) {
    TestMachine fresh(emu::MachineDesc("win98"));
    fresh.Folder('C', "RECYCLED");
    ResetModuleState();
    info = host.StartupInfo();
    emu::InjectFault({emu::Call::RegSetValue, "", n, 1});
    SetStartupInfo(&info);
    // Clearing right after the start keeps the injected failure out of the reads and the later
    // rounds.
    emu::ClearFaults();
    std::vector<std::string> expected = kDefaults;
    expected[static_cast<size_t>(n)] = "<missing>";
    EXPECT_EQ(Stored(), expected) << "write " << n << " failed";
    ExitFAR();
  }
}

// The defaults branch runs when PathToRecycled is empty or RecyclePanelMode
// is 0, yet a stored value is the user's: only what is absent or stored
// empty gets its default, written and used at once.
TEST_F(StartupTest, DefaultsBranchFillsOnlyWhatIsMissing) {
  // With DebugMode 1 in every case, discovers says whether Trove.Dbg should appear, that is,
  // whether discovery ran.
  const struct {
    const char* what;
    std::vector<std::string> stored;  // "<missing>": not stored at all
    std::vector<std::string> after;   // stored and in memory afterwards
    bool discovers;
  } cases[] = {
      // The panel saved view mode 0 (AutoSavePanelMode, Ctrl+0): kept.
      {"view mode 0", {"0", "5", "X:\\OLD;", "0", "0", "1", "1", "0", "1"},
       {"0", "5", "X:\\OLD;", "0", "0", "1", "1", "0", "1"}, false},
      {"empty path list", {"0", "5", "", "0", "0", "1", "1", "6", "1"},
       {"0", "5", "C:\\RECYCLED;", "0", "0", "1", "1", "6", "1"}, true},
      {"some missing, some empty",
       {"0", "<missing>", "X:\\OLD;", "", "0", "<missing>", "1", "0", "1"},
       {"0", "1", "X:\\OLD;", "1", "0", "0", "1", "0", "1"}, false},
      {"view mode missing", {"0", "5", "<missing>", "0", "0", "1", "1", "<missing>", "1"},
       {"0", "5", "C:\\RECYCLED;", "0", "0", "1", "1", "4", "1"}, true},
  };
  // For example, in "some missing, some empty" the absent DisksMenuDigit becomes 1, the empty
  // EnableConfirmation becomes 1 and the absent UseStdEmptyRecycle becomes 0, while the stored
  // X:\OLD; keeps discovery from running, so no log is written.
  for (const auto& c : cases) {
    TestMachine fresh(emu::MachineDesc("win98"));
    fresh.Folder('C', "RECYCLED");
    ResetModuleState();
    // Missing names are left out of the registry; empty ones are stored as empty REG_SZ values.
    for (size_t i = 0; i < 9; ++i)
      if (c.stored[i] != "<missing>") StoreSetting(kOrder[i], c.stored[i]);
    SetStartupInfo(&info);
    EXPECT_EQ(Stored(), c.after) << c.what;
    EXPECT_EQ(InMemory(), c.after) << c.what;
    EXPECT_EQ(ReadWholeFile(fresh.Drive('C') + "/Trove.Dbg").has_value(), c.discovers) << c.what;
    ExitFAR();
  }
}

// A read that fails for another reason than absence (here an injected
// access denial) runs on that setting's default and writes nothing, in the
// defaults branch (view mode 0 stored) and outside it.
TEST_F(StartupTest, ASettingThatCannotBeReadRunsOnItsDefaultAndIsNotWritten) {
  // View mode 0 enters the defaults branch and 6 does not; in each, the nine names are made
  // unreadable one at a time.
  for (const char* viewMode : {"0", "6"}) {
    for (size_t failing = 0; failing < 9; ++failing) {
      TestMachine fresh(emu::MachineDesc("win98"));
      fresh.Folder('C', "RECYCLED");
      ResetModuleState();
      const std::vector<std::string> stored = {"0", "5", "X:\\OLD;", "0", "0",
                                               "1", "1", viewMode, "1"};
      StoreAll(stored);
      // Only queries of this one value fail, with ERROR_ACCESS_DENIED rather than absence.
      emu::InjectFault({emu::Call::RegQueryValue, std::string("RecycledPanel\\") + kOrder[failing],
                        0, -1, ERROR_ACCESS_DENIED});
      SetStartupInfo(&info);
      emu::ClearFaults();
      std::string what = std::string(kOrder[failing]) + " unreadable, view mode " + viewMode;
      // Nothing is rewritten, the unreadable value included; Opt differs from the store only at
      // the failing position.
      EXPECT_EQ(Stored(), stored) << what;
      std::vector<std::string> expected = stored;
      expected[failing] = kDefaults[failing];
      EXPECT_EQ(InMemory(), expected) << what;
      ExitFAR();
    }
  }
}

TEST_F(StartupTest, AnUnreadableSettingsKeyWritesNothing) {
  // The settings key cannot be opened: Opt falls back to all defaults, no value is created, and
  // the table comes from the default path list.
  emu::InjectFault({emu::Call::RegOpenKey, "RecycledPanel", 0, -1, ERROR_ACCESS_DENIED});
  SetStartupInfo(&info);
  emu::ClearFaults();
  EXPECT_EQ(InMemory(), kDefaults);
  EXPECT_EQ(Stored(), std::vector<std::string>(9, "<missing>"));
  EXPECT_EQ(Table(), std::vector<std::string>{"C:\\RECYCLED"});
}

TEST_F(StartupTest, StoredSettingsAreUsedAsTheyAre) {
  std::vector<std::string> stored = {"0", "5", "C:\\My Bin;D:\\RECYCLED", "0", "0",
                                     "1", "1", "6",                       "1"};
  StoreAll(stored);
  SetStartupInfo(&info);
  EXPECT_EQ(InMemory(), stored);
  EXPECT_EQ(Stored(), stored);
  // The list is split at spaces as well as at ';', which gives three entries here; the last entry
  // needs no trailing ';'.
  EXPECT_EQ(Table(), (std::vector<std::string>{"C:\\My", "Bin", "D:\\RECYCLED"}));
  EXPECT_FALSE(LogWritten());  // no discovery, so no log despite DebugMode
}

// AutomaticPathDetect 1 replaces the stored X:\OLD; with the discovered C:\RECYCLED; in both the
// store and memory, and DebugMode 1 makes discovery write its log.
TEST_F(StartupTest, AutomaticPathDetectRediscoversAtEveryStart) {
  std::vector<std::string> stored = {"1", "5", "X:\\OLD;", "1", "1", "0", "0", "3", "1"};
  StoreAll(stored);
  SetStartupInfo(&info);
  stored[2] = "C:\\RECYCLED;";
  EXPECT_EQ(Stored(), stored);
  EXPECT_EQ(InMemory(), stored);
  EXPECT_EQ(Table(), std::vector<std::string>{"C:\\RECYCLED"});
  EXPECT_TRUE(LogWritten());
}

// Appends numbered 58-character entries, each ending in ';', until the text reaches minLength, so
// the text ends on a whole entry and may overshoot by up to one entry.
std::string ManyEntries(size_t minLength) {
  std::string list;
  for (int i = 0; list.size() < minLength; ++i)
    list += "C:\\RECYCLER\\S-1-5-21-1004336348-1177238915-682003330-" + std::to_string(1000 + i) + ";";
  return list;
}

// A 1500-character list survives whole; a 3000-character list leaves Opt with a prefix shorter
// than 2048 characters that ends on an entry, so it is within one 58-character entry of that size.
TEST_F(StartupTest, StoredPathListIsReadWholeAndCutOnlyAtAnEntry) {
  std::vector<std::string> stored = {"1", "1", "", "1", "0", "0", "0", "4", "0"};
  stored[2] = ManyEntries(1500);  // longer than ReadData's text, within the list's
  StoreAll(stored);
  SetStartupInfo(&info);
  EXPECT_EQ(std::string(Opt.PathToRecycled), stored[2]);

  // ExitFAR lets the same machine start again, this time with the longer list.
  ExitFAR();
  std::string longList = ManyEntries(3000);
  StoreSetting("PathToRecycled", longList);
  SetStartupInfo(&info);
  std::string kept = Opt.PathToRecycled;
  EXPECT_LT(kept.size(), 2048u);
  EXPECT_GT(kept.size(), 2048u - 60);
  EXPECT_EQ(longList.compare(0, kept.size(), kept), 0);
  // Each table path is followed by ';' in the long list, so no entry was cut in the middle.
  for (const std::string& path : Table())
    EXPECT_NE(longList.find(path + ";"), std::string::npos) << path;
  EXPECT_EQ(StoredSetting("PathToRecycled"), longList);  // the store is left alone
}

TEST_F(StartupTest, OverlongRootKeyTouchesNoRegistryKey) {
  std::string root(300, 'K');
  // The string must outlive SetStartupInfo because info holds only its pointer.
  info.RootKey = root.c_str();
  SetStartupInfo(&info);
  EXPECT_STREQ(SettingsKey, "");
  auto registry = ReadWholeFile(machine.Dir + "/registry.reg");
  // A 300-character root key leaves SettingsKey empty and writes no setting; a missing
  // registry.reg reads as empty.
  EXPECT_EQ(registry.value_or("").find("AddToDisksMenu"), std::string::npos);
  EXPECT_EQ(InMemory(), kDefaults);
}

}  // namespace
