// The service entry points the module calls through its startup record. Each
// forwards to the handler currently serving the module.
#include "emuhost/core/service_table.h"

#include <string>

namespace {

// The one handler behind every service; each service dereferences it, so FillServices must run
// before the module gets the record.
ServiceHandler* g_handler = nullptr;

int FARAPI MenuService(int, int, int, int, unsigned, const char* title, const char*, const char*,
                       const int*, int* breakCode, const void*, int count) {
  // The call is only reported; -1 is returned and also stored in breakCode when a pointer is
  // given.
  if (breakCode) *breakCode = -1;
  g_handler->ServeUnused({"service", "Menu", title ? title : "", std::to_string(count), "=-1"});
  return -1;
}

// The leading plug-in number is dropped; only the geometry, help and items reach the handler.
int FARAPI DialogService(int, int x1, int y1, int x2, int y2, const char* help, FarDialogItem* items,
                         int count) {
  return g_handler->ServeDialog(x1, y1, x2, y2, help, items, count);
}

int FARAPI MessageService(int, unsigned flags, const char*, const char* const* items, int count,
                          int buttons) {
  return g_handler->ServeMessage(flags, items, count, buttons);
}

// The returned text belongs to the handler, and the module reads it through this pointer.
const char* FARAPI GetMsgService(int, int number) { return g_handler->ServeGetMsg(number); }

int FARAPI ControlService(HANDLE plugin, int command, void* param) {
  return g_handler->ServeControl(plugin, command, param);
}

HANDLE FARAPI SaveScreenService(int x1, int y1, int x2, int y2) {
  return g_handler->ServeSaveScreen(x1, y1, x2, y2);
}

void FARAPI RestoreScreenService(HANDLE screen) { g_handler->ServeRestoreScreen(screen); }

int FARAPI GetDirListService(const char* dir, PluginPanelItem** items, int* count) {
  // Empty results are written before the report, so a caller that reads them after the 0 return
  // sees no list and no items.
  if (items) *items = nullptr;
  if (count) *count = 0;
  g_handler->ServeUnused({"service", "GetDirList", dir ? dir : "", "=0"});
  return 0;
}

int FARAPI GetPluginDirListService(int, HANDLE, const char* dir, PluginPanelItem** items, int* count) {
  // Answers the same way as GetDirList: a null list, zero items and 0.
  if (items) *items = nullptr;
  if (count) *count = 0;
  g_handler->ServeUnused({"service", "GetPluginDirList", dir ? dir : "", "=0"});
  return 0;
}

void FARAPI FreeDirListService(const PluginPanelItem*) {
  // Only reported, since neither directory-list service ever hands out a list.
  g_handler->ServeUnused({"service", "FreeDirList"});
}

int FARAPI ViewerService(const char* file, const char* title, int x1, int y1, int x2, int y2,
                         unsigned flags) {
  return g_handler->ServeViewer(file, title, x1, y1, x2, y2, flags);
}

int FARAPI EditorService(const char* file, const char* title, int x1, int y1, int x2, int y2,
                         unsigned flags, int line, int column) {
  return g_handler->ServeEditor(file, title, x1, y1, x2, y2, flags, line, column);
}

// Wildcards '*' and '?', letters compared without case.
bool Matches(const char* pattern, const char* text) {
  // An empty pattern matches only empty text.
  if (!*pattern) return !*text;
  // '*' first tries to match nothing, then eats one character of text and keeps itself; for
  // "*.TXT" against "a.txt" the star takes "a" and ".TXT" matches ".txt" without regard to case.
  if (*pattern == '*') return Matches(pattern + 1, text) || (*text && Matches(pattern, text + 1));
  if (!*text) return false;
  // Only ASCII a to z are folded; OEM letters above 127 must match exactly.
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
  if (*pattern != '?' && upper(*pattern) != upper(*text)) return false;
  return Matches(pattern + 1, text + 1);
}

int FARAPI CmpNameService(const char* pattern, const char* text, int skipPath) {
  // Null arguments give 0 with no report.
  if (!pattern || !text) return 0;
  const char* name = text;
  // With skipPath the name starts after the last '\\' or ':', so "C:\\dir\\file.c" is tested as
  // "file.c" and "C:x.c" as "x.c".
  if (skipPath)
    for (const char* p = text; *p; ++p)
      if (*p == '\\' || *p == ':') name = p + 1;
  int result = Matches(pattern, name) ? 1 : 0;
  // The report carries the full text, not the stripped name.
  g_handler->ServeUnused({"service", "CmpName", pattern, text, std::to_string(skipPath),
                       "=" + std::to_string(result)});
  return result;
}

int FARAPI CharTableService(int command, char*, int) {
  // Reported only, and -1 is returned whatever the command.
  g_handler->ServeUnused({"service", "CharTable", std::to_string(command), "=-1"});
  return -1;
}

void FARAPI TextService(int x, int y, int, const char* text) {
  // Nothing is drawn; only the position and text are recorded.
  g_handler->ServeUnused({"service", "Text", std::to_string(x), std::to_string(y), text ? text : ""});
}

int FARAPI EditorControlService(int command, void*) {
  // Reported only; the parameter is never read and 0 is returned.
  g_handler->ServeUnused({"service", "EditorControl", std::to_string(command), "=0"});
  return 0;
}

}  // namespace

// The global handler is replaced, so every record filled earlier is served by this handler from
// now on.
void FillServices(PluginStartupInfo& info, ServiceHandler* handler) {
  g_handler = handler;
  info.Menu = MenuService;
  info.Dialog = DialogService;
  info.Message = MessageService;
  info.GetMsg = GetMsgService;
  info.Control = ControlService;
  info.SaveScreen = SaveScreenService;
  info.RestoreScreen = RestoreScreenService;
  info.GetDirList = GetDirListService;
  info.GetPluginDirList = GetPluginDirListService;
  info.FreeDirList = FreeDirListService;
  info.Viewer = ViewerService;
  info.Editor = EditorService;
  info.CmpName = CmpNameService;
  info.CharTable = CharTableService;
  info.Text = TextService;
  info.EditorControl = EditorControlService;
}
