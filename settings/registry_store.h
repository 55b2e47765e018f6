// The registry functions through which every settings read and write goes.
// The exported forms (ReadData, CreateData, SaveData and both RestoreData)
// are declared in host/exports.h; each opens and closes its own key.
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
