// The emulated shell's own pieces: which recycle-area format the machine's
// platform and shell version write, the naming rules, the index file and the
// walks over recycle folders. Everything works through the public Win32 calls
// of the emulation, with Windows paths in ANSI.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/emu/machine.h"

namespace emu::shell {

// What the shell of a machine writes.
struct BinFormat {
  bool nt = false;            // per-user folders below RECYCLER, UTF-16 paths
  const char* indexName = "INFO";
  uint32_t headerVersion = 0; // 0 95 INFO, 2 NT4 INFO, 4 98 INFO2, 5 ME/2000/XP
  uint32_t recordSize = 280;
  uint32_t firstRecordNumber = 0;
  bool shortAnsiPaths = false;  // ANSI part holds the 8.3 form of non-ASCII paths
};
BinFormat FormatOf(const MachineSpec& machine);

// Shell32's version from "major.minor.build.revision" as major << 16 | minor;
// 0 when it has none.
uint32_t Shell32VersionMS(const std::string& version);

// The extension the shell keeps for a path: from the last dot of the last
// component on, dot included; empty when there is no dot or a blank follows it.
std::string StoredExtension(const std::string& path);
// "D", the lower-case drive letter, the record number, the extension.
std::string StoredName(char driveLetter, int32_t recordNumber,
                       const std::string& extension);

constexpr uint32_t kHeaderSize = 20;
constexpr uint32_t kAnsiPathSize = 260;
constexpr uint32_t kWidePathChars = 260;

struct IndexHeader {
  uint32_t version = 0;
  uint32_t itemCount = 0;
  uint32_t nextRecordNumber = 0;  // records ever written since emptied
  uint32_t recordSize = 0;
  uint32_t totalSize = 0;
};

struct IndexRecord {
  std::string ansiPath;         // up to 259 bytes
  int32_t recordNumber = 0;
  uint32_t driveNumber = 0;     // 0 = A:
  FILETIME deletionTime{};
  uint32_t size = 0;
  std::u16string widePath;      // NT records only
};

std::string PackHeader(const IndexHeader& h);
IndexHeader UnpackHeader(const std::string& bytes);  // needs 20 bytes
// A record of `recordSize` bytes (280 or 800); empty when a path does not fit.
std::string PackRecord(const IndexRecord& r, uint32_t recordSize);
IndexRecord UnpackRecord(const char* bytes, uint32_t recordSize);

// Whole index files, read and written through the emulated file calls.
bool ReadFileBytes(const std::string& winPath, std::string& out);
bool WriteFileBytes(const std::string& winPath, const std::string& bytes);
bool AppendToIndex(const std::string& indexPath, const IndexHeader& header,
                   const std::string& record);

// Switches the file calls to ANSI for the shell's work and back after.
class AnsiFileApis {
 public:
  AnsiFileApis();
  ~AnsiFileApis();
  AnsiFileApis(const AnsiFileApis&) = delete;
  AnsiFileApis& operator=(const AnsiFileApis&) = delete;

 private:
  bool wasAnsi_;
};

// Files and folders through the emulated file calls.
bool Exists(const std::string& winPath);
bool IsFolder(const std::string& winPath);
// Names in a folder, without "." and "..".
std::vector<WIN32_FIND_DATAA> ListFolder(const std::string& winFolder);
// Deletes a file or a whole folder tree, read-only entries included.
bool DeleteTree(const std::string& winPath);
// Size as the index records it: each file rounded up to whole 4096-byte
// clusters, a folder the total of its files.
uint64_t ClusterSize(const std::string& winPath);

// The recycle folders of a fixed drive ("X:\RECYCLED" and every folder below
// "X:\RECYCLER"), existing ones only.
std::vector<std::string> RecycleFoldersOfDrive(char letter);
bool IsFixedDrive(char letter);
// True when the path lies inside a drive's RECYCLED or RECYCLER folder.
bool IsInsideRecycleArea(const std::string& winPath);

// The deletion time for what is recycled now.
FILETIME ShellNow();

// Empties one recycle folder: deletes its stored items and cuts its index
// back to the header, counts reset.
void EmptyRecycleFolder(const std::string& folder);
// Empties every recycle folder of one fixed drive, or of all when letter is 0.
void EmptyBins(char letter);

}  // namespace emu::shell
