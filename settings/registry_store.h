// The registry functions through which every settings read and write goes.
// The module exports them as ReadData, CreateData, SaveData and the two
// RestoreData (host/exports.cpp); each opens and closes its own key.
#pragma once

#include <string>

#include "platform/win32.h"

// Size of ReadData's result text, terminator included.
enum { kReadDataSize = 1024 };

// The whole text of a value, up to its first zero byte, whatever its
// registry type. False (and `text` empty, `type` untouched) when the key or
// the value cannot be read.
bool ReadValueText(HKEY root, const char* subKey, const char* valueName,
                   std::string& text, unsigned long* type);

// The same read, telling a value that is not there (its key or the value
// itself not found) from one that could not be read for another reason
// (access denied, a damaged hive, ...).
enum class ValueRead { Present, Absent, Failed };
ValueRead ReadValue(HKEY root, const char* subKey, const char* valueName,
                    std::string& text, unsigned long* type);

// ReadData: the value's text (cut at kReadDataSize - 1 bytes) in a
// module-wide buffer that the next call overwrites; "" when it cannot be
// read, with `type` (when not null) set only on success.
char* ReadDataText(HKEY root, unsigned long* type, const char* subKey,
                   const char* valueName);
// CreateData: creates the key when missing and writes the value; type 0
// writes a text value.
bool CreateValue(HKEY root, const char* subKey, const char* valueName,
                 const char* data, unsigned long type);
// SaveData: writes the value into the key, creating the key only when the
// value did not exist.
bool SaveValue(HKEY root, const char* subKey, const char* valueName,
               const char* data, unsigned long type);
// RestoreData: deletes the key, or one value of it.
bool DeleteKey(HKEY root, const char* subKey);
bool DeleteValue(HKEY root, const char* subKey, const char* valueName);
