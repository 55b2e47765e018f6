// Helpers shared by the start-up, discovery and lifecycle tests: a clean
// module state, the settings as stored in the registry, profile list keys
// and the lines of the files a run leaves on the machine (read whole with
// ReadWholeFile of tests/test_machine.h).
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/exports.h"
#include "host/state.h"
#include "recycle/discovery.h"
#include "tests/test_machine.h"

// The settings key under the fake host's root key.
inline const char kTestSettingsKey[] = "Software\\Far\\Plugins\\RecycledPanel";

// Forgets everything a previous test left in the module's state.
inline void ResetModuleState() {
  ExitFAR();
  std::memset(&Info, 0, sizeof(Info));
  std::memset(&Opt, 0, sizeof(Opt));
  SettingsKey[0] = '\0';
  StartDir[0] = '\0';
  EmptyNavigation();
}

// A value as stored under the settings key; nothing when it is missing.
inline std::optional<std::string> StoredSetting(const char* name,
                                                DWORD* type = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kTestSettingsKey, 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return std::nullopt;
  char data[8192] = {};
  DWORD size = sizeof(data) - 1;
  DWORD valueType = 0;
  LONG rc = RegQueryValueExA(key, name, nullptr, &valueType,
                             reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  if (type) *type = valueType;
  return std::string(data);
}

// Stores a value under the settings key as it stands: `bytes` of `type`.
// False when the key or the value cannot be written.
inline bool StoreSettingBytes(const char* name, DWORD type, const std::string& bytes) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  char noClass[1] = "";
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kTestSettingsKey, 0, noClass, 0,
                      KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS)
    return false;
  const LONG rc = RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

// Stores a text value, with its terminating zero.
inline bool StoreSetting(const char* name, const std::string& text) {
  return StoreSettingBytes(name, REG_SZ, std::string(text.c_str(), text.size() + 1));
}

// Adds user profiles to the machine's profile list.
inline void AddProfiles(const std::vector<std::string>& sids) {
  for (const auto& sid : sids) {
    std::string path = std::string(kProfileListKey) + "\\" + sid;
    HKEY key = nullptr;
    DWORD disposition = 0;
    char noClass[1] = "";
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, noClass, 0,
                    KEY_ALL_ACCESS, nullptr, &key, &disposition);
    RegCloseKey(key);
  }
}

// Splits text into lines ending in CR LF; a last line without one is kept
// with a "<no line end>" mark so that a test sees it.
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start) + "<no line end>");
  return lines;
}
