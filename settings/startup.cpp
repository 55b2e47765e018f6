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

// How a setting came out of the registry at this start.
enum class Read {
  Present,  // stored with a text: kept, in the registry and in memory
  Missing,  // absent or stored empty: the defaults branch writes its default
  Failed,   // could not be read: its default is used for this run, unwritten
};

Read Classify(ValueRead read, const std::string& text) {
  if (read == ValueRead::Failed) return Read::Failed;
  return read == ValueRead::Present && !text.empty() ? Read::Present : Read::Missing;
}

// Reads a number setting into `value`: a missing one reads as 0, one that
// cannot be read takes `fallback`. Without a settings key nothing can be.
Read ReadNumber(const char* name, int fallback, int& value) {
  value = fallback;
  if (!HaveSettingsKey()) return Read::Failed;
  std::string text;
  Read read = Classify(ReadValue(HKEY_CURRENT_USER, SettingsKey, name, text, nullptr), text);
  if (read == Read::Failed) return read;
  // Taken as ReadData takes it: at most its result text.
  if (text.size() >= kReadDataSize) text.resize(kReadDataSize - 1);
  value = TextToNumber(text.c_str());
  return read;
}

// PathToRecycled may hold up to 2047 characters, more than ReadData's
// result text: read it whole and keep the whole entries that fit.
Read ReadPathList(char (&out)[kPathTextSize]) {
  out[0] = '\0';
  if (!HaveSettingsKey()) return Read::Failed;
  std::string text;
  Read read = Classify(ReadValue(HKEY_CURRENT_USER, SettingsKey, kPathToRecycled, text, nullptr),
                       text);
  if (read == Read::Present) CopyWholeEntries(out, sizeof(out), text.c_str());
  return read;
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

struct NumberSetting {
  const char* name;
  int Settings::*field;
  int fallback;
  const char* text;  // the default as written
};

// The number settings in the order they are read and their defaults written,
// PathToRecycled coming after the second.
const NumberSetting kNumbers[] = {
    {kAddToDisksMenu, &Settings::AddToDisksMenu, 1, "1"},
    {kDisksMenuDigit, &Settings::DisksMenuDigit, 1, "1"},
    {kEnableConfirmation, &Settings::EnableConfirmation, 1, "1"},
    {kAutomaticPathDetect, &Settings::AutomaticPathDetect, 0, "0"},
    {kUseStdEmptyRecycle, &Settings::UseStdEmptyRecycle, 0, "0"},
    {kAutoSavePanelMode, &Settings::AutoSavePanelMode, 0, "0"},
    {kRecyclePanelMode, &Settings::RecyclePanelMode, 4, "4"},
    {kDebugMode, &Settings::DebugMode, 0, "0"},
};
constexpr int kNumberCount = sizeof(kNumbers) / sizeof(kNumbers[0]);
constexpr int kPathListPlace = 2;  // PathToRecycled comes before kNumbers[2]

// Settings taken as missing (an empty PathToRecycled or a RecyclePanelMode
// of 0): each setting that is absent or stored empty gets its default,
// written and used at once, so the first run already offers the disks-menu
// entry and starts in view mode 4. What is stored is the user's and is kept,
// a view mode of 0 that the panel saved included; a setting that could not be
// read runs on its default and is not written over. The recycle path list's
// default is what discovery finds; DebugMode as read decides whether this
// discovery logs.
void CompleteDefaults(const Read (&numbers)[kNumberCount], Read pathList) {
  bool debug = Opt.DebugMode != 0;
  for (int i = 0; i <= kNumberCount; ++i) {
    if (i == kPathListPlace && pathList != Read::Present) {
      DiscoverInto(Opt.PathToRecycled, kPathTextSize, debug);
      if (pathList == Read::Missing) Store(kPathToRecycled, Opt.PathToRecycled);
    }
    if (i == kNumberCount || numbers[i] != Read::Missing) continue;
    Store(kNumbers[i].name, kNumbers[i].text);
    Opt.*kNumbers[i].field = kNumbers[i].fallback;
  }
}

}  // namespace

void RunStartup(const char* rootKey) {
  FormatSettingsKey(rootKey);

  Read numbers[kNumberCount];
  Read pathList = Read::Missing;
  for (int i = 0; i < kNumberCount; ++i) {
    if (i == kPathListPlace) pathList = ReadPathList(Opt.PathToRecycled);
    numbers[i] = ReadNumber(kNumbers[i].name, kNumbers[i].fallback, Opt.*kNumbers[i].field);
  }

  if (Opt.PathToRecycled[0] == '\0' || Opt.RecyclePanelMode == 0) {
    CompleteDefaults(numbers, pathList);
  } else if (Opt.AutomaticPathDetect) {
    DiscoverInto(Opt.PathToRecycled, kRediscoveryBufferSize, Opt.DebugMode != 0);
    Store(kPathToRecycled, Opt.PathToRecycled);
  }

  BuildRecycleFolders(Opt.PathToRecycled);
}
