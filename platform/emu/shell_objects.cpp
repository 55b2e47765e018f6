// The shell's objects that emptying through the Recycle Bin's context menu
// meets: the desktop folder, the Recycle Bin's item id list, its context menu
// and the popup menu it fills.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/emu/shell.h"

// These are defined with C linkage, so code naming these interface ids links to these values.
extern "C" const IID IID_IContextMenu = {
    0x000214E4, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
extern "C" const IID IID_IShellFolder = {
    0x000214E6, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace emu::shell {
namespace {

const IID kIIDUnknown = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// The Recycle Bin's class.
const GUID kBitBucketClass = {
    0x645FF040, 0x5081, 0x101B, {0x9F, 0x08, 0x00, 0xAA, 0x00, 0x2F, 0x95, 0x4E}};
// The context menu's command offset that empties the bin.
constexpr UINT kEmptyCommand = 141;

// Compares the GUIDs byte by byte.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A root item of the desktop: size, kind (0x1F), sort order, class.
constexpr size_t kRootItemSize = 2 + 1 + 1 + sizeof(GUID);

// Accepts only a one-item list: an item exactly kRootItemSize bytes long, of kind 0x1F, whose
// class is the Recycle Bin's, followed by a zero terminator. The sort-order byte is not checked.
bool IsBitBucket(LPCITEMIDLIST pidl) {
  if (!pidl) return false;
  const auto* p = reinterpret_cast<const BYTE*>(pidl);
  WORD cb;
  std::memcpy(&cb, p, sizeof cb);
  if (cb != kRootItemSize || p[2] != 0x1F) return false;
  GUID id;
  std::memcpy(&id, p + 4, sizeof id);
  WORD end;
  std::memcpy(&end, p + cb, sizeof end);
  return SameGuid(id, kBitBucketClass) && end == 0;
}

// This is what an HMENU points to here. CreatePopupMenu allocates it, DestroyMenu deletes it, and
// QueryContextMenu inserts into its item list.
struct PopupMenu {
  struct Item {
    UINT id;
    std::string text;
  };
  std::vector<Item> items;
};

// The count starts at 1, so whoever creates an object holds its first reference. The object
// deletes itself when Release brings the count to zero, and the virtual destructor lets that
// delete reach the derived class.
class RefCounted {
 protected:
  virtual ~RefCounted() = default;
  ULONG AddRefImpl() { return ++refs_; }
  ULONG ReleaseImpl() {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ULONG refs_ = 1;
};

class BitBucketMenu final : public IContextMenu, RefCounted {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (!SameGuid(riid, IID_IContextMenu) && !SameGuid(riid, kIIDUnknown)) return E_NOINTERFACE;
    AddRef();
    *ppv = static_cast<IContextMenu*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return AddRefImpl(); }
  ULONG Release() override { return ReleaseImpl(); }

  // Adds Open, Empty Recycle Bin and Properties; like the shell, answers with
  // the highest command offset used plus one.
  HRESULT QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst,
                           UINT idCmdLast, UINT) override {
    auto* menu = static_cast<PopupMenu*>(hmenu);
    if (!menu) return E_INVALIDARG;
    const struct {
      UINT offset;
      const char* text;
    } commands[] = {{0, "&Open"}, {kEmptyCommand, "Empty Recycle &Bin"}, {kEmptyCommand + 1, "P&roperties"}};
    UINT used = 0;
    // An insertion index past the end is clamped to append.
    size_t at = indexMenu < menu->items.size() ? indexMenu : menu->items.size();
    for (const auto& c : commands) {
      // A command whose id would pass idCmdLast is skipped. For example, with idCmdFirst 100 and
      // idCmdLast 200, only Open fits (241 > 200), and the method returns 1.
      if (idCmdFirst + c.offset > idCmdLast) continue;
      menu->items.insert(menu->items.begin() + static_cast<long>(at++),
                         PopupMenu::Item{idCmdFirst + c.offset, c.text});
      used = c.offset + 1;
    }
    return static_cast<HRESULT>(used);
  }

  HRESULT InvokeCommand(LPCMINVOKECOMMANDINFO pici) override {
    if (!pici || pici->cbSize < 36) return E_INVALIDARG;
    const auto verb = reinterpret_cast<UINT_PTR>(pici->lpVerb);
    // Values up to 0xFFFF are command offsets in the MAKEINTRESOURCE style; any larger value is a
    // pointer to a verb string.
    const bool byOffset = verb <= 0xFFFF;
    const bool empty = byOffset ? verb == kEmptyCommand : std::strcmp(pici->lpVerb, "empty") == 0;
    if (!empty) return E_INVALIDARG;
    // The empty root path empties the bins of all drives, and SHERB_NOCONFIRMATION asks no
    // confirmation.
    return SHEmptyRecycleBinA(pici->hwnd, "", SHERB_NOCONFIRMATION);
  }
};

class DesktopFolder final : public IShellFolder, RefCounted {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (!SameGuid(riid, IID_IShellFolder) && !SameGuid(riid, kIIDUnknown)) return E_NOINTERFACE;
    AddRef();
    *ppv = static_cast<IShellFolder*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return AddRefImpl(); }
  ULONG Release() override { return ReleaseImpl(); }

  // Serves only a single item that is the Recycle Bin, and only as IContextMenu. The new menu is
  // returned carrying its initial reference.
  HRESULT GetUIObjectOf(HWND, UINT cidl, LPCITEMIDLIST* apidl, REFIID riid,
                        UINT*, void** ppv) override {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (cidl != 1 || !apidl || !IsBitBucket(apidl[0])) return E_INVALIDARG;
    if (!SameGuid(riid, IID_IContextMenu)) return E_NOINTERFACE;
    auto* menu = new (std::nothrow) BitBucketMenu;
    if (!menu) return static_cast<HRESULT>(0x8007000E);  // out of memory
    *ppv = static_cast<IContextMenu*>(menu);
    return S_OK;
  }
};

}  // namespace
}  // namespace emu::shell

extern "C" {

// Each call returns a new folder object, and the caller owns its one reference.
HRESULT SHGetDesktopFolder(IShellFolder** ppshf) {
  if (!ppshf) return E_INVALIDARG;
  *ppshf = new (std::nothrow) emu::shell::DesktopFolder;
  return *ppshf ? S_OK : E_FAIL;
}

HRESULT SHGetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* ppidl) {
  using namespace emu::shell;
  if (!ppidl) return E_INVALIDARG;
  *ppidl = nullptr;
  size_t size;
  if (csidl == 0)  // the desktop itself: the empty list
    size = sizeof(WORD);
  else if (csidl == CSIDL_BITBUCKET)
    size = kRootItemSize + sizeof(WORD);
  else
    return E_INVALIDARG;
  // calloc zeroes the buffer, so the list's terminating WORD is already in place, and
  // CoTaskMemFree (std::free) releases it. For the desktop the list is only that terminator.
  auto* bytes = static_cast<BYTE*>(std::calloc(1, size));
  if (!bytes) return E_FAIL;
  if (csidl == CSIDL_BITBUCKET) {
    const WORD cb = kRootItemSize;
    std::memcpy(bytes, &cb, sizeof cb);
    bytes[2] = 0x1F;
    bytes[3] = 0x50;
    std::memcpy(bytes + 4, &kBitBucketClass, sizeof kBitBucketClass);
  }
  *ppidl = reinterpret_cast<LPITEMIDLIST>(bytes);
  return S_OK;
}

void CoTaskMemFree(LPVOID pv) { std::free(pv); }

HMENU CreatePopupMenu(void) { return new (std::nothrow) emu::shell::PopupMenu; }

// A null menu returns FALSE; otherwise the menu's items are freed with it.
BOOL DestroyMenu(HMENU hMenu) {
  if (!hMenu) return FALSE;
  delete static_cast<emu::shell::PopupMenu*>(hMenu);
  return TRUE;
}

}  // extern "C"
