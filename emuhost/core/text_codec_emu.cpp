// Text conversions on the emulated platform: the machine's own code pages.
#include "emuhost/core/text_codec.h"

#include "platform/emu/machine.h"

std::string OemToUtf8Text(const std::string& oem) { return emu::OemToUtf8(oem); }

std::string Utf8ToOemText(const std::string& utf8) { return emu::Utf8ToOem(utf8); }
