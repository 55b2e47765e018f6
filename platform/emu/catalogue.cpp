#include "platform/emu/catalogue.h"

#include <cstdio>
#include <cstdlib>

namespace emu {
namespace {

const char kProfileList[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// The user Wine runs every prefix as; a machine that also runs under Wine
// has this user, so that its recycle folders carry the same name there.
const char kWineUser[] = "S-1-5-21-0-0-0-1000";
// A second user's profile, without a recycle folder unless a test makes one.
const char kOtherUser[] = "S-1-5-21-1004336348-1177238915-682003330-1000";

std::vector<CatalogueEntry> Build() {
  std::vector<CatalogueEntry> all;

  // Windows 98 with the shell of Internet Explorer 4, Western code pages.
  CatalogueEntry win98;
  win98.name = "win98";
  win98.title = "Windows 98";
  win98.desc.platformId = VER_PLATFORM_WIN32_WINDOWS;
  win98.desc.majorVersion = 4;
  win98.desc.minorVersion = 10;
  win98.desc.buildNumber = 1998;
  win98.desc.shell32Version = "4.72.3110.1";
  win98.desc.ansiCodePage = 1252;
  win98.desc.oemCodePage = 437;
  win98.profiles = {kWineUser};
  win98.wineVersion = "win98";
  win98.wineLocale = "en_US";
  all.push_back(win98);

  // The same with the Russian code pages.
  CatalogueEntry win98ru = win98;
  win98ru.name = "win98ru";
  win98ru.title = "Russian Windows 98";
  win98ru.desc.ansiCodePage = 1251;
  win98ru.desc.oemCodePage = 866;
  win98ru.wineLocale = "ru_RU";
  all.push_back(win98ru);

  // Windows NT 4.0 with its own shell (no SHEmptyRecycleBinA version yet).
  // Wine's user differs from this one's, so it has no prefix.
  CatalogueEntry nt4;
  nt4.name = "nt4";
  nt4.title = "Windows NT 4.0";
  nt4.desc.platformId = VER_PLATFORM_WIN32_NT;
  nt4.desc.majorVersion = 4;
  nt4.desc.minorVersion = 0;
  nt4.desc.buildNumber = 1381;
  nt4.desc.shell32Version = "4.0.1381.4";
  nt4.profiles = {nt4.desc.userSid};
  all.push_back(nt4);

  // Windows XP with two users' profiles; the running user is Wine's.
  CatalogueEntry winxp;
  winxp.name = "winxp";
  winxp.title = "Windows XP";
  winxp.desc.platformId = VER_PLATFORM_WIN32_NT;
  winxp.desc.majorVersion = 5;
  winxp.desc.minorVersion = 1;
  winxp.desc.buildNumber = 2600;
  winxp.desc.shell32Version = "6.0.2900.2180";
  winxp.desc.userSid = kWineUser;
  winxp.profiles = {kWineUser, kOtherUser};
  winxp.wineVersion = "winxp";
  winxp.wineLocale = "en_US";
  all.push_back(winxp);

  for (auto& e : all) e.desc.drives = {{'C', DRIVE_FIXED, "drives/C"}};
  return all;
}

}  // namespace

const std::vector<CatalogueEntry>& Catalogue() {
  static const std::vector<CatalogueEntry> all = Build();
  return all;
}

const CatalogueEntry* FindMachine(const std::string& name) {
  for (const auto& e : Catalogue())
    if (e.name == name) return &e;
  return nullptr;
}

std::string MachineNames() {
  std::string names;
  for (const auto& e : Catalogue()) names += (names.empty() ? "" : " ") + e.name;
  return names;
}

MachineSpec MachineDesc(const std::string& name) {
  const CatalogueEntry* e = FindMachine(name);
  if (!e) {
    std::fprintf(stderr, "no machine named %s (known: %s)\n", name.c_str(), MachineNames().c_str());
    std::abort();
  }
  return e->desc;
}

bool MakeMachine(const std::string& dir, const CatalogueEntry& entry) {
  if (!WriteMachine(dir, entry.desc) || !OpenMachine(dir)) return false;
  bool ok = true;
  for (const auto& sid : entry.profiles) {
    const std::string path = std::string(kProfileList) + "\\" + sid;
    HKEY key = nullptr;
    ok = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS && ok;
    if (key) RegCloseKey(key);
  }
  return ok;
}

}  // namespace emu
