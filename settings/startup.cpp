#include "settings/startup.h"

#include <cstdio>
#include <string>

#include "recycle/discovery.h"
#include "recycle/folder_table.h"
#include "recycle/path_list.h"
#include "settings/number_text.h"
#include "settings/registry_store.h"
#include "settings/settings.h"

const char kAddToDisksMenu[] = "AddToDisksMenu";
const char kDisksMenuDigit[] = "DisksMenuDigit";
const char kPathToRecycled[] = "PathToRecycled";
const char kEnableConfirmation[] = "EnableConfirmation";
const char kAutomaticPathDetect[] = "AutomaticPathDetect";
const char kUseStdEmptyRecycle[] = "UseStdEmptyRecycle";
const char kAutoSavePanelMode[] = "AutoSavePanelMode";
const char kRecyclePanelMode[] = "RecyclePanelMode";
const char kDebugMode[] = "DebugMode";

namespace {

// Discovery at every start with AutomaticPathDetect runs into a buffer of
// this size; what is kept still has to fit PathToRecycled.
enum { kRediscoveryBufferSize = 4096 };

// Formats "<RootKey>\RecycledPanel". A root key too long for the buffer
// leaves the key empty: the settings are then neither read nor written,
// rather than written under a shortened key that names some other place.
void FormatSettingsKey(const char* rootKey) {
  SettingsKey[0] = '\0';
  if (!rootKey) return;
  int n = std::snprintf(SettingsKey, sizeof(SettingsKey), "%s\\RecycledPanel", rootKey);
  if (n < 0 || static_cast<size_t>(n) >= sizeof(SettingsKey)) SettingsKey[0] = '\0';
}

bool HaveSettingsKey() { return SettingsKey[0] != '\0'; }

int ReadNumber(const char* name) {
  if (!HaveSettingsKey()) return 0;
  return TextToNumber(ReadDataText(HKEY_CURRENT_USER, nullptr, SettingsKey, name));
}

// PathToRecycled may hold up to 2047 characters, more than ReadData's
// result text: read it whole and keep the whole entries that fit.
void ReadPathList(char (&out)[kPathTextSize]) {
  out[0] = '\0';
  std::string text;
  if (HaveSettingsKey() &&
      ReadValueText(HKEY_CURRENT_USER, SettingsKey, kPathToRecycled, text, nullptr))
    CopyWholeEntries(out, sizeof(out), text.c_str());
}

void Store(const char* name, const char* text) {
  if (HaveSettingsKey()) CreateValue(HKEY_CURRENT_USER, SettingsKey, name, text, 0);
}

void DiscoverInto(char (&path)[kPathTextSize], size_t bufferSize, bool debug) {
  // Only what fits PathToRecycled is worth finding: discovery cuts its list
  // at a whole entry for that size rather than leaving the cut to the copy.
  std::string buffer(bufferSize, '\0');
  size_t keep = bufferSize < sizeof(path) ? bufferSize : sizeof(path);
  DiscoverRecyclePaths(buffer.data(), keep, debug);
  CopyWholeEntries(path, sizeof(path), buffer.c_str());
}

// Missing settings: write all nine defaults, the recycle path list found by
// discovery among them. The defaults take effect in memory at once, so the
// first run already offers the disks-menu entry and starts in view mode 4;
// DebugMode as read before still decides whether this discovery logs.
void WriteDefaults() {
  bool debug = Opt.DebugMode != 0;
  Store(kAddToDisksMenu, "1");
  Store(kDisksMenuDigit, "1");
  DiscoverInto(Opt.PathToRecycled, kPathTextSize, debug);
  Store(kPathToRecycled, Opt.PathToRecycled);
  Store(kEnableConfirmation, "1");
  Store(kAutomaticPathDetect, "0");
  Store(kUseStdEmptyRecycle, "0");
  Store(kAutoSavePanelMode, "0");
  Store(kRecyclePanelMode, "4");
  Store(kDebugMode, "0");
  Opt.AddToDisksMenu = 1;
  Opt.DisksMenuDigit = 1;
  Opt.EnableConfirmation = 1;
  Opt.AutomaticPathDetect = 0;
  Opt.UseStdEmptyRecycle = 0;
  Opt.AutoSavePanelMode = 0;
  Opt.RecyclePanelMode = 4;
  Opt.DebugMode = 0;
}

}  // namespace

void RunStartup(const char* rootKey) {
  FormatSettingsKey(rootKey);

  Opt.AddToDisksMenu = ReadNumber(kAddToDisksMenu);
  Opt.DisksMenuDigit = ReadNumber(kDisksMenuDigit);
  ReadPathList(Opt.PathToRecycled);
  Opt.EnableConfirmation = ReadNumber(kEnableConfirmation);
  Opt.AutomaticPathDetect = ReadNumber(kAutomaticPathDetect);
  Opt.UseStdEmptyRecycle = ReadNumber(kUseStdEmptyRecycle);
  Opt.AutoSavePanelMode = ReadNumber(kAutoSavePanelMode);
  Opt.RecyclePanelMode = ReadNumber(kRecyclePanelMode);
  Opt.DebugMode = ReadNumber(kDebugMode);

  if (Opt.PathToRecycled[0] == '\0' || Opt.RecyclePanelMode == 0) {
    WriteDefaults();
  } else if (Opt.AutomaticPathDetect) {
    DiscoverInto(Opt.PathToRecycled, kRediscoveryBufferSize, Opt.DebugMode != 0);
    Store(kPathToRecycled, Opt.PathToRecycled);
  }

  BuildRecycleFolders(Opt.PathToRecycled);
}
