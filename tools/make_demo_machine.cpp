// make_demo_machine DIR [win98|winxp]
// make_demo_machine --list DIR
//
// Creates a machine folder whose recycle bins are full of realistic items,
// all put there through the emulated shell: the catalogue's Windows 98
// machine by default, or its Windows XP machine with two users and a FAT
// drive.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/emu/catalogue.h"
#include "platform/emu/shell.h"
#include "tools/demo_machine.h"

namespace {

std::string Utf8Of(const emu::shell::IndexRecord& r) {
  // Without a wide path the ANSI path goes through the code page. Otherwise each UTF-16 unit
  // becomes 1 to 3 UTF-8 bytes: 'é' (U+00E9) gives 0xC3 0xA9.
  if (r.widePath.empty()) return emu::AnsiToUtf8(r.ansiPath);
  std::string out;
  for (char16_t c : r.widePath) {  // the UTF-16 part holds no surrogates here
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Every recycle folder with its records; with `records` also each record.
void PrintBins(const emu::MachineSpec& desc, bool records) {
  const auto format = emu::shell::FormatOf(desc);
  // Only fixed drives from C: to Z: are listed, so E:, the plans' CD drive, is skipped.
  for (char d = 'C'; d <= 'Z'; ++d) {
    if (!emu::shell::IsFixedDrive(d)) continue;
    for (const auto& folder : emu::shell::RecycleFoldersOfDrive(d)) {
      std::string index;
      emu::shell::ReadFileBytes(folder + "\\" + format.indexName, index);
      // An index no longer than the header gives 0 records. Otherwise the bytes after the header
      // are divided by the record size, so a trailing partial record is not counted.
      const size_t count = index.size() > emu::shell::kHeaderSize
                               ? (index.size() - emu::shell::kHeaderSize) / format.recordSize
                               : 0;
      std::printf("%s\\%s: %zu records\n", folder.c_str(), format.indexName, count);
      for (size_t i = 0; records && i < count; ++i) {
        const auto r = emu::shell::UnpackRecord(
            index.data() + emu::shell::kHeaderSize + i * format.recordSize, format.recordSize);
        SYSTEMTIME st{};
        FileTimeToSystemTime(&r.deletionTime, &st);
        // Records with an empty ANSI path are flagged "(gone)".
        std::printf("  %4d  %04u-%02u-%02u %02u:%02u:%02u  %10u  %s%s\n", r.recordNumber,
                    st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, r.size,
                    r.ansiPath.empty() ? "(gone) " : "", Utf8Of(r).c_str());
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, name;
  bool list = false, bad = false;
  // --list may stand anywhere. Any other dash argument is an error, the first plain argument is
  // the folder, the second the plan name, and a third is an error.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0)
      list = true;
    else if (argv[i][0] == '-')
      bad = true;
    else if (dir.empty())
      dir = argv[i];
    else if (name.empty())
      name = argv[i];
    else
      bad = true;
  }
  demo::Plan plan;
  // Exits 2 on a missing folder, a bad argument, --list given with a name, or an unknown plan
  // name.
  if (dir.empty() || bad || (list && !name.empty()) ||
      !demo::DemoPlan(name.empty() ? "win98" : name, plan)) {
    std::fprintf(stderr,
                 "usage: make_demo_machine DIR [win98|winxp]  create a demo machine in DIR\n"
                 "       make_demo_machine --list DIR         show the recycle bins of a machine\n");
    return 2;
  }
  // A machine.ini in the folder marks an existing machine.
  const bool exists = std::filesystem::exists(std::filesystem::path(dir) / "machine.ini");
  if (list) {
    if (!exists || !emu::OpenMachine(dir)) {
      std::fprintf(stderr, "make_demo_machine: no machine in %s\n", dir.c_str());
      return 1;
    }
    PrintBins(emu::Machine(), true);
    return 0;
  }
  // Building never goes into a folder that already holds a machine.
  if (exists) {
    std::fprintf(stderr, "make_demo_machine: %s already holds a machine\n", dir.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // A partly failed build still prints the summary and the bins, then exits 1.
  const bool ok = demo::Build(dir, plan);
  std::printf("%s machine in %s\n", emu::FindMachine(name.empty() ? "win98" : name)->title.c_str(),
              dir.c_str());
  PrintBins(emu::Machine(), false);
  return ok ? 0 : 1;
}
