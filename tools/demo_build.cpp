// Building a demo machine from its plan: every deleted item is made and then
// handed to the emulated shell at its deletion time, as its user would have.
#include <cstdio>
#include <string>

#include "platform/emu/shell.h"
#include "tools/demo_machine.h"

namespace demo {
namespace {

// Each subkey of this key is named by a SID and holds that user's ProfileImagePath.
const char kProfileList[] = R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\ProfileList)";

bool SetProfile(const std::string& sid, const std::string& imagePath) {
  HKEY key = nullptr;
  const std::string path = std::string(kProfileList) + "\\" + sid;
  // Creates the SID's subkey or opens it when it already exists.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  // The size counts the terminating NUL. The key is closed whether or not the write succeeded.
  const LONG r = RegSetValueExA(key, "ProfileImagePath", 0, REG_EXPAND_SZ,
                                reinterpret_cast<const BYTE*>(imagePath.c_str()),
                                static_cast<DWORD>(imagePath.size() + 1));
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

// The recycle folder the shell uses for an item of `ansiPath`.
std::string RecycleFolderOf(const std::string& ansiPath, const emu::MachineSpec& desc) {
  // root is the drive root, e.g. "C:\". Every non-NT item uses RECYCLED. On NT, RECYCLED is used
  // when the drive already has that folder, as D: does after Build; otherwise RECYCLER\<user SID>
  // is used. For example, "C:\Temp\a.txt" on the XP machine gives "C:\RECYCLER\" plus the current
  // SID.
  const std::string root = ansiPath.substr(0, 3);
  if (desc.platformId != VER_PLATFORM_WIN32_NT ||
      GetFileAttributesA((root + "RECYCLED").c_str()) != INVALID_FILE_ATTRIBUTES)
    return root + "RECYCLED";
  return root + "RECYCLER\\" + desc.userSid;
}

// The last record of a recycle folder's index: the one just appended.
bool LastRecord(const std::string& folder, const emu::MachineSpec& desc,
                emu::shell::IndexRecord& record) {
  // Needs the header plus at least one whole record, and reads the final recordSize bytes, where
  // the shell's newest record sits.
  const auto format = emu::shell::FormatOf(desc);
  std::string index;
  if (!emu::shell::ReadFileBytes(folder + "\\" + format.indexName, index) ||
      index.size() < emu::shell::kHeaderSize + format.recordSize)
    return false;
  record = emu::shell::UnpackRecord(index.data() + index.size() - format.recordSize,
                                    format.recordSize);
  return true;
}

bool Afterwards(demo::Afterwards what, const std::string& ansiPath,
                const emu::MachineSpec& desc) {
  // Returns before the index is read, so an item with nothing to do never depends on the index.
  if (what == demo::Afterwards::Nothing) return true;
  const std::string folder = RecycleFolderOf(ansiPath, desc);
  emu::shell::IndexRecord record;
  if (!LastRecord(folder, desc, record)) return false;
  switch (what) {
    case demo::Afterwards::Purged:
      return emu::MarkRecordGone(folder.c_str(), record.recordNumber);
    case demo::Afterwards::Restored:
      return emu::RestoreRecord(folder.c_str(), record.recordNumber);
    // Rebuilds the stored file's name from the drive letter, record number and extension, and
    // deletes that file, leaving a record whose stored copy is missing.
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

bool Recycle(const demo::Deletion& d, const emu::MachineSpec& desc) {
  std::string ansi;
  if (!demo::MakeItem(d.item) || !demo::ToAnsi(d.item.path, ansi)) {
    std::fprintf(stderr, "make_demo_machine: cannot create %s\n", d.item.path.c_str());
    return false;
  }
  // The shell clock is pinned to the planned deletion time so that the record carries it, then
  // released after the call so that later operations are not stamped with it.
  const FILETIME when = demo::ToFileTime(d.item.when);
  emu::SetShellClock(&when);
  // pFrom must end in two NULs: push_back adds one and c_str supplies the second.
  std::string list = ansi;
  list.push_back('\0');
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = list.c_str();
  // With FOF_ALLOWUNDO the item goes to the recycle bin; the other flags keep the shell from
  // asking or showing progress.
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
  const int result = SHFileOperationA(&op);
  emu::SetShellClock(nullptr);
  if (result != 0 || !Afterwards(d.afterwards, ansi, desc)) {
    std::fprintf(stderr, "make_demo_machine: cannot recycle %s (%d)\n", d.item.path.c_str(),
                 result);
    return false;
  }
  return true;
}

// Runs the machine as one user while that user deletes things.
bool OpenAs(const std::string& dir, emu::MachineSpec desc, const std::string& sid) {
  // An empty sid keeps the description's own user. The machine is written out again and reopened,
  // so each switch of user rewrites its files.
  if (!sid.empty()) desc.userSid = sid;
  return emu::WriteMachine(dir, desc) && emu::OpenMachine(dir);
}

}  // namespace

bool Build(const std::string& dir, const Plan& plan) {
  // The first user deletes under the description's own SID, which is why the XP plan's first user
  // carries that same SID.
  if (!OpenAs(dir, plan.desc, "")) return false;
  const bool nt = plan.desc.platformId == VER_PLATFORM_WIN32_NT;
  // On NT the system and every user get a ProfileList entry, and a hidden system D:\RECYCLED is
  // made beforehand so that RecycleFolderOf sends D: items to that shared folder.
  if (nt) {
    SetProfile("S-1-5-18", R"(%systemroot%\system32\config\systemprofile)");
    for (const auto& user : plan.users)
      SetProfile(user.sid, R"(%SystemDrive%\Documents and Settings\)" + user.profile);
    // The FAT drive's shared folder, as Windows set it up.
    CreateDirectoryA("D:\\RECYCLED", nullptr);
    SetFileAttributesA("D:\\RECYCLED", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  bool ok = true;
  // MakeItem is called before ok is tested, so every kept file is attempted even after a failure.
  for (const auto& item : plan.keptFiles) ok = demo::MakeItem(item) && ok;
  for (size_t u = 0; u < plan.users.size(); ++u) {
    const auto& user = plan.users[u];
    // The first user is already open, so only later users reopen the machine under their own SID.
    // A failed reopen ends the build at once.
    if (u > 0 && !OpenAs(dir, plan.desc, user.sid)) return false;
    // emu::Machine() is the description that is open now, carrying the current user's SID, so each
    // deletion's follow-up reads that user's RECYCLER folder.
    for (const auto& d : user.deletions) ok = Recycle(d, emu::Machine()) && ok;
  }
  // After several users the machine is reopened under the description's own SID, so it is left
  // open as that user.
  if (plan.users.size() > 1 && !OpenAs(dir, plan.desc, "")) return false;
  for (const auto& orphan : plan.orphans) {
    // Orphans are written straight into a recycle folder with no index record. An open failure
    // makes ok false and skips fclose.
    FILE* f = OpenFileStream(orphan.c_str(), "wb");
    ok = f && std::fputs("left behind without a record\r\n", f) >= 0 && ok;
    if (f) std::fclose(f);
  }
  return ok;
}

}  // namespace demo
