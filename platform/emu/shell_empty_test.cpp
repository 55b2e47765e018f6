// Emptying the Recycle Bin through SHEmptyRecycleBinA and through the Recycle
// Bin's context menu, as the module asks for it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/emu/shell.h"
#include "tests/index_file.h"
#include "tests/test_machine.h"

namespace {

// The per-user folder of a second user on C:, beside the machine's own user's folder.
const char* const kOtherSid = "S-1-5-21-1004336348-1177238915-682003330-1004";

// An NT machine with items of two users on NTFS C:, a shared RECYCLED on the
// FAT drive D:, a CD-ROM E: and an orphan stored file.
struct FullBins {
  // Three items go in through Recycle, then further files are planted directly on the host drives.
  FullBins()
      : m(WithShell(2, "6.0.2900.2180",
                 {{'C', DRIVE_FIXED, "drives/C"}, {'D', DRIVE_FIXED, "drives/D"},
                  {'E', DRIVE_CDROM, "drives/E"}})) {
    std::filesystem::create_directories(m.Host('D', "RECYCLED"));
    m.File('C', "Docs/a.txt", 10);
    m.File('C', "Docs/Tree/x/y.txt", 10);
    m.File('D', "b.doc", 10);
    EXPECT_EQ(0, Recycle("C:\\Docs\\a.txt"));
    EXPECT_EQ(0, Recycle("C:\\Docs\\Tree"));
    EXPECT_EQ(0, Recycle("D:\\b.doc"));
    // This item is planted by hand in the other user's folder, with a 20-byte INFO2 next to it.
    m.File('C', std::string("RECYCLER/") + kOtherSid + "/Dc4.txt", 10);
    m.File('C', std::string("RECYCLER/") + kOtherSid + "/INFO2", 20);
    // A stored-looking file that no index record describes.
    m.File('C', std::string("RECYCLER/") + m.Desc.userSid + "/Dc999.tmp", 10);
    m.File('E', "RECYCLED/Dc1.txt", 10);  // not a fixed drive: left alone
  }

  // Stored items left in the recycle folders of the fixed drives.
  int StoredItems() const {
    // Counts host names that start with 'D' in the three folders of fixed drives. At the start
    // that is five: a.txt, Tree, b.doc, Dc4.txt and Dc999.tmp.
    int count = 0;
    const std::string folders[] = {m.Host('C', "RECYCLER/" + m.Desc.userSid),
                                   m.Host('C', std::string("RECYCLER/") + kOtherSid),
                                   m.Host('D', "RECYCLED")};
    for (const auto& folder : folders)
      for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name[0] == 'D' && name != "desktop.ini") ++count;
      }
    return count;
  }

  TestMachine m;
};

// An emptied index is exactly its 20-byte header: version 5, no items, numbering back at
// firstNumber, 800-byte records and a total size of 0.
void ExpectEmptied(const FullBins& bins, const std::string& indexRel, char drive,
                   uint32_t firstNumber) {
  const std::string index = bins.m.Read(drive, indexRel);
  ASSERT_EQ(20u, index.size()) << indexRel;
  EXPECT_EQ(5u, testbin::Le32(index, 0));
  EXPECT_EQ(0u, testbin::Le32(index, 4));
  EXPECT_EQ(firstNumber, testbin::Le32(index, 8));
  EXPECT_EQ(800u, testbin::Le32(index, 12));
  EXPECT_EQ(0u, testbin::Le32(index, 16));
}

TEST(ShellEmpty, EmptyingAllDrivesLeavesNoStoredItem) {
  FullBins bins;
  ASSERT_EQ(5, bins.StoredItems());
  EXPECT_EQ(S_OK, SHEmptyRecycleBinA(nullptr, "", SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI |
                                                      SHERB_NOSOUND));
  EXPECT_EQ(0, bins.StoredItems());
  const std::string own = std::string("RECYCLER/") + bins.m.Desc.userSid;
  ExpectEmptied(bins, own + "/INFO2", 'C', 1);
  ExpectEmptied(bins, "RECYCLED/INFO2", 'D', 1);
  // desktop.ini is skipped by the empty.
  EXPECT_TRUE(bins.m.Exists('C', own + "/desktop.ini"));
  EXPECT_TRUE(bins.m.Exists('E', "RECYCLED/Dc1.txt"));

  // Numbers start again.
  bins.m.File('C', "new.txt", 10);
  ASSERT_EQ(0, Recycle("C:\\new.txt"));
  // After the empty, numbering restarts at 1, so the first new item is stored as D, c, 1, .txt.
  EXPECT_TRUE(bins.m.Exists('C', own + "/Dc1.txt"));
}

TEST(ShellEmpty, EmptyingOneDriveLeavesTheOthers) {
  FullBins bins;
  // A lower-case root is accepted, and only D's b.doc goes, leaving four items.
  EXPECT_EQ(S_OK, SHEmptyRecycleBinA(nullptr, "d:\\", 7));
  EXPECT_EQ(4, bins.StoredItems());
  EXPECT_FALSE(bins.m.Exists('D', "RECYCLED/Dd1.doc"));
  // E: is a CD-ROM drive, so the call refuses it.
  EXPECT_NE(S_OK, SHEmptyRecycleBinA(nullptr, "E:\\", 7));
}

TEST(ShellEmpty, TheRecycleBinsContextMenuEmptiesIt) {
  FullBins bins;
  IShellFolder* desktop = nullptr;
  ASSERT_EQ(S_OK, SHGetDesktopFolder(&desktop));
  LPITEMIDLIST pidl = nullptr;
  ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &pidl));
  IContextMenu* menu = nullptr;
  LPCITEMIDLIST items[] = {pidl};
  ASSERT_EQ(S_OK, desktop->GetUIObjectOf(nullptr, 1, items, IID_IContextMenu, nullptr,
                                         reinterpret_cast<void**>(&menu)));
  HMENU popup = CreatePopupMenu();
  ASSERT_NE(nullptr, popup);
  EXPECT_TRUE(SUCCEEDED(menu->QueryContextMenu(popup, 0, 1000, 2000, CMF_NORMAL)));

  CMINVOKECOMMANDINFO info{};
  info.cbSize = 36;
  info.fMask = CMIC_MASK_FLAG_NO_UI;
  info.lpVerb = MAKEINTRESOURCEA(140);
  // With the same info, only verb 141 empties the bin.
  EXPECT_NE(S_OK, menu->InvokeCommand(&info));  // another command: nothing
  EXPECT_EQ(5, bins.StoredItems());
  info.lpVerb = MAKEINTRESOURCEA(141);
  EXPECT_EQ(S_OK, menu->InvokeCommand(&info));
  EXPECT_EQ(0, bins.StoredItems());

  EXPECT_TRUE(DestroyMenu(popup));
  // The menu held a single reference, so releasing it frees it.
  EXPECT_EQ(0u, menu->Release());
  CoTaskMemFree(pidl);
  // AddRef returning 2 shows that the desktop was down to one reference before the two releases
  // below.
  EXPECT_EQ(2u, desktop->AddRef());
  EXPECT_EQ(1u, desktop->Release());
  EXPECT_EQ(0u, desktop->Release());
}

TEST(ShellEmpty, TheDesktopHandsOutOnlyTheBinsMenu) {
  TestMachine m(WithShell(1, "4.72.3110.1"));
  IShellFolder* desktop = nullptr;
  ASSERT_EQ(S_OK, SHGetDesktopFolder(&desktop));
  LPITEMIDLIST root = nullptr;
  // Location 0 is the desktop itself, which gets no context menu; the failed call also sets `out`
  // to null.
  ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, 0, &root));
  LPCITEMIDLIST items[] = {root};
  void* out = reinterpret_cast<void*>(1);
  EXPECT_NE(S_OK, desktop->GetUIObjectOf(nullptr, 1, items, IID_IContextMenu, nullptr, &out));
  EXPECT_EQ(nullptr, out);
  void* folder = nullptr;
  EXPECT_EQ(S_OK, desktop->QueryInterface(IID_IShellFolder, &folder));
  // The desktop folder object does not itself hand out IContextMenu.
  EXPECT_EQ(E_NOINTERFACE, desktop->QueryInterface(IID_IContextMenu, &out));
  static_cast<IShellFolder*>(folder)->Release();
  EXPECT_EQ(0u, desktop->Release());
  CoTaskMemFree(root);
}

}  // namespace
