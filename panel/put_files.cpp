// Putting files into the bin: every item is handed to the shell on its own,
// with its full path converted to the shell's code page.
#include "panel/put_files.h"

#include <cstdio>
#include <cstring>

#include "host/far_services.h"
#include "host/recycled_panel.h"
#include "panel/command_helpers.h"
#include "recycle/code_pages.h"
#include "settings/buffer_sizes.h"
#include "settings/settings.h"

namespace {

bool IsAscii(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p >= 0x80) return false;
  return true;
}

bool CopyIfFits(const char* text, char* out, size_t size) {
  const size_t n = std::strlen(text);
  if (n >= size) return false;
  std::memcpy(out, text, n + 1);
  return true;
}

// Full path of an item of the other panel: its folder, one backslash, the
// name. False when it does not fit `size` bytes.
bool ItemPath(const char* folder, const char* name, char* out, size_t size) {
  const size_t f = strnlen(folder, kShownNameSize);
  const size_t n = strnlen(name, kShownNameSize);
  if (f >= kShownNameSize || n >= kShownNameSize) return false;
  const bool separator = f > 0 && folder[f - 1] != '\\';
  const size_t total = f + (separator ? 1 : 0) + n;
  if (total >= size) return false;
  std::memcpy(out, folder, f);
  size_t at = f;
  if (separator) out[at++] = '\\';
  std::memcpy(out + at, name, n);
  out[total] = '\0';
  return true;
}

void ShowRefusal(int messageNumber, const char* path) {
  char line[kPathTextSize];
  std::snprintf(line, sizeof(line), "%s", path);
  const char* items[] = {GetMsg(kMsgDelete), GetMsg(messageNumber), line, GetMsg(kMsgOk)};
  ShowMessage(FMSG_WARNING, items, 4, 1);
}

}  // namespace

bool ToShellText(const char* path, char* out, size_t size) {
  if (size == 0) return false;
  out[0] = '\0';
  if (FileApisAnsi() || IsAscii(path)) {
    if (CopyIfFits(path, out, size)) return true;
    out[0] = '\0';
    return false;
  }
  WCHAR wide[kPathTextSize];
  const int w = MultiByteToWideChar(CP_OEMCP, 0, path, -1, wide, kPathTextSize);
  if (w <= 0) return false;
  const int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, out, static_cast<int>(size), nullptr,
                                    nullptr);
  // Back again: a character ANSI lacks comes out as a stand-in, which names
  // another file.
  WCHAR back[kPathTextSize];
  const int b = n > 0 ? MultiByteToWideChar(CP_ACP, 0, out, -1, back, kPathTextSize) : 0;
  if (n <= 0 || b != w || std::memcmp(back, wide, sizeof(WCHAR) * static_cast<size_t>(w)) != 0) {
    out[0] = '\0';
    return false;
  }
  return true;
}

bool MoveToBin(const char* path) {
  // One name, then the second zero that ends the list.
  char from[MAX_PATH + 1];
  if (!ToShellText(path, from, MAX_PATH)) return false;
  from[std::strlen(from) + 1] = '\0';
  SHFILEOPSTRUCTA op;
  std::memset(&op, 0, sizeof(op));
  op.hwnd = nullptr;
  op.wFunc = FO_DELETE;
  op.pFrom = from;
  op.pTo = nullptr;
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
  return SHFileOperationA(&op) == 0;
}

int PutFilesIntoBin(RecycledPanel& panel, const PluginPanelItem* items, int count) {
  if (!items || count <= 0) return 1;
  if (Opt.EnableConfirmation) {
    char countLine[64];
    CountLine(count, countLine, sizeof(countLine));
    const char* lines[] = {GetMsg(kMsgDeleteQuestion), countLine};
    if (!Confirm(GetMsg(kMsgDelete), lines, 2)) return 1;
  }
  PanelInfo other;
  std::memset(&other, 0, sizeof(other));
  if (!PanelControl(&panel, FCTL_GETANOTHERPANELINFO, &other)) return 1;
  for (int i = 0; i < count; ++i) {
    const char* name = items[i].FindData.cFileName;
    char path[MAX_PATH];
    if (!ItemPath(other.CurDir, name, path, sizeof(path))) {
      char shown[kPathTextSize];
      std::snprintf(shown, sizeof(shown), "%.*s\\%.*s", kShownNameSize, other.CurDir,
                    kShownNameSize, name);
      ShowRefusal(kMsgPathTooLong, shown);
      continue;
    }
    char shellPath[MAX_PATH];
    if (!ToShellText(path, shellPath, sizeof(shellPath))) {
      ShowRefusal(kMsgNoShellName, path);
      continue;
    }
    ShowProgress(GetMsg(kMsgDelete), path);
    MoveToBin(path);
  }
  return 1;
}
