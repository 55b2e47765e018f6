// Making and ending a panel object: the record size and index name of this
// system, the shell's emptying service, and saving the view mode on close.
#include "host/recycled_panel.h"

#include <cstdint>
#include <new>
#include <vector>

#include "host/far_services.h"
#include "settings/number_text.h"
#include "settings/registry_store.h"
#include "settings/settings.h"
#include "settings/startup.h"

namespace {

// Index records are 280 bytes on Win32s and Windows 95/98 and 800 on NT.
// An unknown platform id gets 280, the record of the ANSI path alone that
// both layouts begin with: the reader divides and steps by RecordSize, so it
// must never be 0, and the smaller size never reads past a record of either.
int RecordSizeFor(DWORD platformId) {
  return platformId == VER_PLATFORM_WIN32_NT ? 800 : 280;
}

int PlatformRecordSize() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = 148;
  if (!GetVersionExA(&version)) return RecordSizeFor(static_cast<DWORD>(-1));
  return RecordSizeFor(version.dwPlatformId);
}

// The index is INFO2 from shell version 4.71 on and INFO up to 4.0: true
// when the shell library's file version is above 4.0.
bool ShellUsesInfo2() {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA("SHELL32.DLL", &handle);
  if (size == 0) return false;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoA("SHELL32.DLL", handle, size, block.data())) return false;
  void* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\", &fixed, &length) || !fixed ||
      length < sizeof(VS_FIXEDFILEINFO))
    return false;
  return static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS > 0x40000;
}

}  // namespace

sRecycled::sRecycled() {
  RecordSize = PlatformRecordSize();
  UseInfo2 = ShellUsesInfo2();
}

sRecycled::~sRecycled() { List.Clear(); }

RecycledPanel::RecycledPanel() {
  HMODULE shell = LoadLibraryA("shell32.dll");
  // Old systems report failure as a value below 32.
  if (reinterpret_cast<uintptr_t>(shell) < 32) return;
  Shell32Module = shell;
  // Through void* on the way, as a looked-up address has no type of its own.
  EmptyRecycleBinProc = reinterpret_cast<EmptyRecycleBinFn>(reinterpret_cast<void*>(
      GetProcAddress(Shell32Module, "SHEmptyRecycleBinA")));
}

RecycledPanel::~RecycledPanel() {
  if (Opt.AutoSavePanelMode) {
    // Keep the view mode the panel was left in for the next opening and the
    // next start. Without the panel's information there is nothing to keep.
    PanelInfo info = {};
    if (PanelControl(this, FCTL_GETPANELINFO, &info)) {
      Opt.RecyclePanelMode = info.ViewMode;
      char text[kNumberTextSize];
      NumberToText(info.ViewMode, text);
      if (SettingsKey[0])
        CreateValue(HKEY_CURRENT_USER, SettingsKey, kRecyclePanelMode, text, 0);
    }
  }
  PanelItems.Release();
  if (Shell32Module) FreeLibrary(Shell32Module);
  Shell32Module = nullptr;
  EmptyRecycleBinProc = nullptr;
}

RecycledPanel* RecycledPanel::Create() noexcept {
  // The object's own memory and everything its construction asks for (the
  // entry list's first room, the shell's version block): a shortage of
  // any of it is no panel, and the part already made is undone.
  try {
    return new RecycledPanel();
  } catch (...) {
    return nullptr;
  }
}
