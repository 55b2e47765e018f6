// Conversions between the OEM text that crosses the plug-in interface and
// the UTF-8 text of scripts and of the host's output.
#pragma once

#include <string>

std::string OemToUtf8Text(const std::string& oem);
// Characters the OEM code page lacks become '?'.
std::string Utf8ToOemText(const std::string& utf8);
