// make_demo_machine DIR [--nt]
// make_demo_machine --list DIR
//
// Creates a machine folder whose recycle bins are full of realistic items,
// all put there through the emulated shell: a Windows 98 machine by default,
// with --nt a Windows XP machine with two users and a FAT drive.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/emu/shell.h"
#include "tools/demo_machine.h"

namespace {

const char kProfileList[] = R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\ProfileList)";

bool SetProfile(const std::string& sid, const std::string& imagePath) {
  HKEY key = nullptr;
  const std::string path = std::string(kProfileList) + "\\" + sid;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const LONG r = RegSetValueExA(key, "ProfileImagePath", 0, REG_EXPAND_SZ,
                                reinterpret_cast<const BYTE*>(imagePath.c_str()),
                                static_cast<DWORD>(imagePath.size() + 1));
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

// The recycle folder the shell uses for an item of `ansiPath`.
std::string RecycleFolderOf(const std::string& ansiPath, const emu::MachineSpec& spec) {
  const std::string root = ansiPath.substr(0, 3);
  if (spec.platformId != VER_PLATFORM_WIN32_NT ||
      GetFileAttributesA((root + "RECYCLED").c_str()) != INVALID_FILE_ATTRIBUTES)
    return root + "RECYCLED";
  return root + "RECYCLER\\" + spec.userSid;
}

// The last record of a recycle folder's index: the one just appended.
bool LastRecord(const std::string& folder, const emu::MachineSpec& spec,
                emu::shell::IndexRecord& record) {
  const auto format = emu::shell::FormatOf(spec);
  std::string index;
  if (!emu::shell::ReadFileBytes(folder + "\\" + format.indexName, index) ||
      index.size() < emu::shell::kHeaderSize + format.recordSize)
    return false;
  record = emu::shell::UnpackRecord(index.data() + index.size() - format.recordSize,
                                    format.recordSize);
  return true;
}

bool Afterwards(demo::Afterwards what, const std::string& ansiPath,
                const emu::MachineSpec& spec) {
  if (what == demo::Afterwards::Nothing) return true;
  const std::string folder = RecycleFolderOf(ansiPath, spec);
  emu::shell::IndexRecord record;
  if (!LastRecord(folder, spec, record)) return false;
  switch (what) {
    case demo::Afterwards::Purged:
      return emu::MarkRecordGone(folder.c_str(), record.recordNumber);
    case demo::Afterwards::Restored:
      return emu::RestoreRecord(folder.c_str(), record.recordNumber);
    case demo::Afterwards::StoredFileLost: {
      const std::string stored =
          folder + "\\" +
          emu::shell::StoredName(record.ansiPath[0], record.recordNumber,
                                 emu::shell::StoredExtension(record.ansiPath));
      return DeleteFileA(stored.c_str()) != FALSE;
    }
    default:
      return true;
  }
}

bool Recycle(const demo::Deletion& d, const emu::MachineSpec& spec) {
  std::string ansi;
  if (!demo::MakeItem(d.item) || !demo::ToAnsi(d.item.path, ansi)) {
    std::fprintf(stderr, "make_demo_machine: cannot create %s\n", d.item.path.c_str());
    return false;
  }
  const FILETIME when = demo::ToFileTime(d.item.when);
  emu::SetShellClock(&when);
  std::string list = ansi;
  list.push_back('\0');
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = list.c_str();
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
  const int result = SHFileOperationA(&op);
  emu::SetShellClock(nullptr);
  if (result != 0 || !Afterwards(d.afterwards, ansi, spec)) {
    std::fprintf(stderr, "make_demo_machine: cannot recycle %s (%d)\n", d.item.path.c_str(),
                 result);
    return false;
  }
  return true;
}

// Runs the machine as one user while that user deletes things.
bool OpenAs(const std::string& dir, emu::MachineSpec spec, const std::string& sid) {
  if (!sid.empty()) spec.userSid = sid;
  return emu::WriteMachine(dir, spec) && emu::OpenMachine(dir);
}

bool Build(const std::string& dir, const demo::Plan& plan) {
  if (!OpenAs(dir, plan.spec, "")) return false;
  const bool nt = plan.spec.platformId == VER_PLATFORM_WIN32_NT;
  if (nt) {
    SetProfile("S-1-5-18", R"(%systemroot%\system32\config\systemprofile)");
    for (const auto& user : plan.users)
      SetProfile(user.sid, R"(%SystemDrive%\Documents and Settings\)" + user.profile);
    // The FAT drive's shared folder, as Windows set it up.
    CreateDirectoryA("D:\\RECYCLED", nullptr);
    SetFileAttributesA("D:\\RECYCLED", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  bool ok = true;
  for (const auto& item : plan.keptFiles) ok = demo::MakeItem(item) && ok;
  for (size_t u = 0; u < plan.users.size(); ++u) {
    const auto& user = plan.users[u];
    if (u > 0 && !OpenAs(dir, plan.spec, user.sid)) return false;
    for (const auto& d : user.deletions) ok = Recycle(d, emu::Machine()) && ok;
  }
  if (plan.users.size() > 1 && !OpenAs(dir, plan.spec, "")) return false;
  for (const auto& orphan : plan.orphans) {
    FILE* f = OpenFileStream(orphan.c_str(), "wb");
    ok = f && std::fputs("left behind without a record\r\n", f) >= 0 && ok;
    if (f) std::fclose(f);
  }
  return ok;
}

std::string Utf8Of(const emu::shell::IndexRecord& r) {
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
void PrintBins(const emu::MachineSpec& spec, bool records) {
  const auto format = emu::shell::FormatOf(spec);
  for (char d = 'C'; d <= 'Z'; ++d) {
    if (!emu::shell::IsFixedDrive(d)) continue;
    for (const auto& folder : emu::shell::RecycleFoldersOfDrive(d)) {
      std::string index;
      emu::shell::ReadFileBytes(folder + "\\" + format.indexName, index);
      const size_t count = index.size() > emu::shell::kHeaderSize
                               ? (index.size() - emu::shell::kHeaderSize) / format.recordSize
                               : 0;
      std::printf("%s\\%s: %zu records\n", folder.c_str(), format.indexName, count);
      for (size_t i = 0; records && i < count; ++i) {
        const auto r = emu::shell::UnpackRecord(
            index.data() + emu::shell::kHeaderSize + i * format.recordSize, format.recordSize);
        SYSTEMTIME st{};
        FileTimeToSystemTime(&r.deletionTime, &st);
        std::printf("  %4d  %04u-%02u-%02u %02u:%02u:%02u  %10u  %s%s\n", r.recordNumber,
                    st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, r.size,
                    r.ansiPath.empty() ? "(gone) " : "", Utf8Of(r).c_str());
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  bool nt = false, list = false, bad = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--nt") == 0)
      nt = true;
    else if (std::strcmp(argv[i], "--list") == 0)
      list = true;
    else if (dir.empty() && argv[i][0] != '-')
      dir = argv[i];
    else
      bad = true;
  }
  if (dir.empty() || bad) {
    std::fprintf(stderr,
                 "usage: make_demo_machine DIR [--nt]   create a demo machine in DIR\n"
                 "       make_demo_machine --list DIR   show the recycle bins of a machine\n");
    return 2;
  }
  const bool exists = std::filesystem::exists(std::filesystem::path(dir) / "machine.ini");
  if (list) {
    if (!exists || !emu::OpenMachine(dir)) {
      std::fprintf(stderr, "make_demo_machine: no machine in %s\n", dir.c_str());
      return 1;
    }
    PrintBins(emu::Machine(), true);
    return 0;
  }
  if (exists) {
    std::fprintf(stderr, "make_demo_machine: %s already holds a machine\n", dir.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const demo::Plan plan = nt ? demo::WindowsXpPlan() : demo::Windows98Plan();
  const bool ok = Build(dir, plan);
  std::printf("%s machine in %s\n", nt ? "Windows XP" : "Windows 98", dir.c_str());
  PrintBins(emu::Machine(), false);
  return ok ? 0 : 1;
}
