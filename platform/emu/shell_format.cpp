// The recycle-area format that a machine's shell writes, the naming rules and
// the byte layout of index headers and records.
#include <cstdlib>
#include <cstring>

#include "platform/emu/shell.h"

namespace emu::shell {

// Parses the leading decimal major and, if a dot follows it, the minor, then packs them as major
// in the high 16 bits and minor in the low 16. Later parts are ignored. For example "4.72.3110.1"
// gives 0x00040048, "5.50.4134.100" gives 0x00050032, and an empty string gives 0.
uint32_t Shell32VersionMS(const std::string& version) {
  if (version.empty()) return 0;
  char* end = nullptr;
  unsigned long major = std::strtoul(version.c_str(), &end, 10);
  unsigned long minor = 0;
  if (end && *end == '.') minor = std::strtoul(end + 1, nullptr, 10);
  return static_cast<uint32_t>((major & 0xFFFF) << 16 | (minor & 0xFFFF));
}

BinFormat FormatOf(const MachineSpec& machine) {
  BinFormat f;
  const uint32_t shell = Shell32VersionMS(machine.shell32Version);
  const bool info2 = shell > 0x40000;
  f.nt = machine.platformId == VER_PLATFORM_WIN32_NT;
  f.indexName = info2 ? "INFO2" : "INFO";
  // An NT record holds the 280-byte ANSI part followed by a UTF-16 path, for 800 bytes in all.
  f.recordSize = f.nt ? 800 : 280;
  // On NT, numbering starts at 1 only with INFO2. Outside NT, INFO gives header version 0, INFO2
  // below shell 5.0 gives 4, and 5.0 or above gives 5.
  if (f.nt) {
    f.headerVersion = info2 ? 5 : 2;
    f.shortAnsiPaths = shell >= 0x50000;
    f.firstRecordNumber = info2 ? 1 : 0;
  } else {
    // Windows ME brings shell32 5.x and writes the later header.
    f.headerVersion = !info2 ? 0 : shell >= 0x50000 ? 5 : 4;
  }
  return f;
}

// The dot must come after the last backslash, slash or colon, and the extension keeps its dot. Any
// space in it drops the extension: "IE 5.5 SP2 Full" would give ".5 SP2 Full", so the result is
// empty. In "C:\dir.d\Makefile" the dot lies before the name, so the result is also empty.
std::string StoredExtension(const std::string& path) {
  const size_t slash = path.find_last_of("\\/:");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return {};
  std::string ext = path.substr(dot);
  if (ext.find(' ') != std::string::npos) return {};
  return ext;
}

// The name is "D", then the drive letter in lower case if it is nonzero, then the decimal number,
// then the extension. For example 'D', 7, ".Doc" gives "Dd7.Doc".
std::string StoredName(char driveLetter, int32_t recordNumber,
                       const std::string& extension) {
  std::string name = "D";
  char letter = driveLetter;
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter) name += letter;
  return name + std::to_string(recordNumber) + extension;
}

namespace {

// Writes little-endian, low byte first; out must already hold at+4 bytes.
void Put32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t Get32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(p[i]);
  return v;
}

}  // namespace

// Five little-endian words go at offsets 0, 4, 8, 12 and 16, in a buffer of kHeaderSize zero
// bytes.
std::string PackHeader(const IndexHeader& h) {
  std::string out(kHeaderSize, '\0');
  Put32(out, 0, h.version);
  Put32(out, 4, h.itemCount);
  Put32(out, 8, h.nextRecordNumber);
  Put32(out, 12, h.recordSize);
  Put32(out, 16, h.totalSize);
  return out;
}

IndexHeader UnpackHeader(const std::string& bytes) {
  IndexHeader h;
  // Input too short to hold a header yields a default-constructed header.
  if (bytes.size() < kHeaderSize) return h;
  const char* p = bytes.data();
  h.version = Get32(p);
  h.itemCount = Get32(p + 4);
  h.nextRecordNumber = Get32(p + 8);
  h.recordSize = Get32(p + 12);
  h.totalSize = Get32(p + 16);
  return h;
}

// An empty result means the path does not fit with its terminator. The zero-filled buffer supplies
// that terminator, because memcpy does not copy one. Fields go at 260 (number), 264 (drive),
// 268/272 (time) and 276 (size), and 800-byte records add UTF-16LE from 280.
std::string PackRecord(const IndexRecord& r, uint32_t recordSize) {
  if (r.ansiPath.size() >= kAnsiPathSize) return {};
  if (recordSize == 800 && r.widePath.size() >= kWidePathChars) return {};
  std::string out(recordSize, '\0');
  std::memcpy(out.data(), r.ansiPath.data(), r.ansiPath.size());
  Put32(out, 260, static_cast<uint32_t>(r.recordNumber));
  Put32(out, 264, r.driveNumber);
  Put32(out, 268, r.deletionTime.dwLowDateTime);
  Put32(out, 272, r.deletionTime.dwHighDateTime);
  Put32(out, 276, r.size);
  if (recordSize == 800)
    for (size_t i = 0; i < r.widePath.size(); ++i) {
      out[280 + 2 * i] = static_cast<char>(r.widePath[i] & 0xFF);
      out[281 + 2 * i] = static_cast<char>(r.widePath[i] >> 8);
    }
  return out;
}

IndexRecord UnpackRecord(const char* p, uint32_t recordSize) {
  IndexRecord r;
  // strnlen bounds the read, so an unterminated ANSI field still gives a bounded string.
  r.ansiPath.assign(p, strnlen(p, kAnsiPathSize - 1));
  r.recordNumber = static_cast<int32_t>(Get32(p + 260));
  r.driveNumber = Get32(p + 264);
  r.deletionTime.dwLowDateTime = Get32(p + 268);
  r.deletionTime.dwHighDateTime = Get32(p + 272);
  r.size = Get32(p + 276);
  // The wide path is read until its first zero unit or kWidePathChars units.
  if (recordSize >= 800)
    for (size_t i = 0; i < kWidePathChars; ++i) {
      const char16_t c = static_cast<char16_t>(
          static_cast<unsigned char>(p[280 + 2 * i]) |
          static_cast<unsigned char>(p[281 + 2 * i]) << 8);
      if (c == 0) break;
      r.widePath.push_back(c);
    }
  return r;
}

}  // namespace emu::shell
