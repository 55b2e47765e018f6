/*
 * Wraps the ANSI registry calls so that each public function opens or creates its own key, does
 * one read, write or delete, and closes the key again. Every read goes through ReadValue, which
 * first asks for the value's size and then fetches it; ReadValueText and ReadDataText narrow its
 * outcome. Writes pair CreateKey or RegOpenKeyExA with WriteValue.
 */
#include "settings/registry_store.h"

#include <cstring>
#include <vector>


namespace {

// Type 0 means text and becomes REG_SZ; any other type is passed on, so REG_EXPAND_SZ stays
// REG_EXPAND_SZ.
DWORD TextType(unsigned long type) { return type == 0 ? REG_SZ : type; }

bool WriteValue(HKEY key, const char* valueName, const char* data,
                unsigned long type) {
  if (!data) data = "";
  // The size counts the terminating zero, so it is stored as well: "1" writes 2 bytes.
  return RegSetValueExA(key, valueName, 0, TextType(type),
                        reinterpret_cast<const BYTE*>(data),
                        static_cast<DWORD>(std::strlen(data) + 1)) == ERROR_SUCCESS;
}

bool CreateKey(HKEY root, const char* subKey, HKEY* key) {
  char noClass[1] = "";
  DWORD disposition = 0;
  return RegCreateKeyExA(root, subKey, 0, noClass, REG_OPTION_NON_VOLATILE,
                         KEY_ALL_ACCESS, nullptr, key, &disposition) == ERROR_SUCCESS;
}

bool ValueExists(HKEY root, const char* subKey, const char* valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  // A query with no data buffer succeeds only when the value exists; it reads no data.
  DWORD size = 1;
  bool exists = RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, &size) ==
                ERROR_SUCCESS;
  RegCloseKey(key);
  return exists;
}

}  // namespace

ValueRead ReadValue(HKEY root, const char* subKey, const char* valueName,
                    std::string& text, unsigned long* type) {
  // Not-found from either the open or the query means Absent; any other error code means Failed.
  auto outcome = [](LONG rc) {
    return rc == ERROR_FILE_NOT_FOUND ? ValueRead::Absent : ValueRead::Failed;
  };
  text.clear();
  HKEY key = nullptr;
  LONG rc = RegOpenKeyExA(root, subKey, 0, KEY_READ, &key);
  if (rc != ERROR_SUCCESS) return outcome(rc);
  DWORD size = 1;
  // The first query only learns the size in bytes.
  rc = RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, &size);
  if (rc == ERROR_SUCCESS) {
    // Room for the whole value and a terminator of our own: a value need not
    // end in a zero byte.
    std::vector<BYTE> data(static_cast<size_t>(size) + 1, 0);
    // Asks for exactly size bytes, so the extra zeroed byte stays as a terminator even for data
    // stored without one, such as "abc" as REG_BINARY.
    DWORD got = size;
    DWORD valueType = 0;
    rc = RegQueryValueExA(key, valueName, nullptr, &valueType, data.data(), &got);
    if (rc == ERROR_SUCCESS) {
      // Stops at the first zero byte: "4\0junk\0" gives "4".
      text = reinterpret_cast<const char*>(data.data());
      if (type) *type = valueType;
    }
  }
  RegCloseKey(key);
  // rc is the last call's result, so a failure in either query is classified through outcome.
  return rc == ERROR_SUCCESS ? ValueRead::Present : outcome(rc);
}

bool ReadValueText(HKEY root, const char* subKey, const char* valueName,
                   std::string& text, unsigned long* type) {
  return ReadValue(root, subKey, valueName, text, type) == ValueRead::Present;
}

char* ReadDataText(HKEY root, unsigned long* type, const char* subKey,
                   const char* valueName) {
  // A longer value is cut at the buffer.
  static char result[kReadDataSize];
  // Cleared first so that any failed read returns "".
  result[0] = '\0';
  std::string text;
  if (ReadValueText(root, subKey, valueName, text, type)) {
    // Copies at most kReadDataSize - 1 bytes: a 3000-byte value keeps 1023.
    size_t n = text.size() < sizeof(result) - 1 ? text.size() : sizeof(result) - 1;
    std::memcpy(result, text.data(), n);
    result[n] = '\0';
  }
  return result;
}

bool CreateValue(HKEY root, const char* subKey, const char* valueName,
                 const char* data, unsigned long type) {
  HKEY key = nullptr;
  if (!CreateKey(root, subKey, &key)) return false;
  bool written = WriteValue(key, valueName, data, type);
  RegCloseKey(key);
  return written;
}

bool SaveValue(HKEY root, const char* subKey, const char* valueName,
               const char* data, unsigned long type) {
  HKEY key = nullptr;
  // An existing value's key is only opened for writing. Otherwise CreateKey opens the key or makes
  // it.
  bool reached = ValueExists(root, subKey, valueName)
                     ? RegOpenKeyExA(root, subKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS
                     : CreateKey(root, subKey, &key);
  if (!reached) return false;
  bool written = WriteValue(key, valueName, data, type);
  RegCloseKey(key);
  return written;
}

bool DeleteKey(HKEY root, const char* subKey) {
  return RegDeleteKeyA(root, subKey) == ERROR_SUCCESS;
}

bool DeleteValue(HKEY root, const char* subKey, const char* valueName) {
  HKEY key = nullptr;
  // A missing key gives false here and is never created.
  if (RegOpenKeyExA(root, subKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return false;
  bool deleted = RegDeleteValueA(key, valueName) == ERROR_SUCCESS;
  RegCloseKey(key);
  return deleted;
}
