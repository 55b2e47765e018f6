/*
 * Implements the fake host's services as free functions that reach the FakeHost through one global
 * pointer, which StartupInfo sets, so the latest host to hand out a record receives every call.
 * Each service records what it was asked as one tab-separated line in Calls; the menu is the
 * exception and records nothing. Dialogs and messages pop their results from the front of the
 * answer queues and return -1 when the queue is empty. Take hands the recorded lines to the test
 * and leaves Calls empty.
 */
#include "tests/fake_host.h"

#include <cstdio>
#include <cstring>

namespace {

// StartupInfo is the only place this is set, so a record must be taken before any service runs.
FakeHost* g_host = nullptr;

std::string Num(long v) { return std::to_string(v); }

int FARAPI FakeMenu(int, int, int, int, unsigned int, const char*, const char*,
                    const char*, const int*, int*, const void*, int) {
  // Records nothing and returns -1.
  return -1;
}

int FARAPI FakeDialog(int, int x1, int y1, int x2, int y2, const char*,
                      FarDialogItem* items, int n) {
  std::string line = "Dialog\t" + Num(x1) + "\t" + Num(y1) + "\t" + Num(x2) +
                     "\t" + Num(y2) + "\t" + Num(n);
  for (int i = 0; i < n; ++i) line += "\t" + std::string(items[i].Data);
  g_host->Calls.push_back(line);
  // EditDialog runs before the answer is popped, so a test can change the items the plugin reads
  // back.
  if (g_host->EditDialog) g_host->EditDialog(items, n);
  if (g_host->DialogAnswers.empty()) return -1;
  int r = g_host->DialogAnswers.front();
  g_host->DialogAnswers.pop_front();
  return r;
}

int FARAPI FakeMessage(int, unsigned int flags, const char*,
                       const char* const* items, int n, int buttons) {
  std::string line = "Message\t" + Num(flags) + "\t" + Num(buttons);
  for (int i = 0; i < n; ++i) line += "\t" + std::string(items[i]);
  g_host->Calls.push_back(line);
  // A message with no buttons returns -1 without using up an answer.
  if (buttons == 0 || g_host->MessageAnswers.empty()) return -1;
  int r = g_host->MessageAnswers.front();
  g_host->MessageAnswers.pop_front();
  return r;
}

const char* FARAPI FakeGetMsg(int, int id) {
  // Unknown ids are rendered into one of 64 rotating buffers, so a returned pointer holds until 64
  // more unknown ids have been asked for; for example, id 70 writes "<70>" into scratch[6].
  static std::string scratch[64];
  if (id >= 0 && static_cast<size_t>(id) < g_host->Messages.size())
    return g_host->Messages[static_cast<size_t>(id)].c_str();
  std::string& s = scratch[static_cast<unsigned>(id) % 64];
  s = "<" + Num(id) + ">";
  return s.c_str();
}

int FARAPI FakeControl(HANDLE, int command, void* param) {
  if (command == FCTL_GETPANELINFO || command == FCTL_GETANOTHERPANELINFO) {
    g_host->Calls.push_back("Control\t" + Num(command));
    auto* pi = static_cast<PanelInfo*>(param);
    std::memset(pi, 0, sizeof(*pi));
    pi->Plugin = 1;
    pi->ViewMode = g_host->ViewMode;
    std::snprintf(pi->CurDir, sizeof(pi->CurDir), "%s", g_host->CurDir.c_str());
    // Selected's storage is lent to the plugin rather than copied, so it must not change while the
    // plugin reads it.
    pi->SelectedItems = g_host->Selected.empty() ? nullptr : g_host->Selected.data();
    pi->SelectedItemsNumber = static_cast<int>(g_host->Selected.size());
    return 1;
  }
  std::string p;
  // The close parameter is text, recorded as empty when null; other commands record the pointer's
  // integer value.
  if (command == FCTL_CLOSEPLUGIN)
    p = param ? static_cast<const char*>(param) : "";
  else
    p = Num(static_cast<long>(reinterpret_cast<intptr_t>(param)));
  g_host->Calls.push_back("Control\t" + Num(command) + "\t" + p);
  return 1;
}

HANDLE FARAPI FakeSaveScreen(int, int, int, int) {
  g_host->Calls.push_back("SaveScreen");
  // A fixed non-null handle; the restore call below only records itself.
  return reinterpret_cast<HANDLE>(1);
}
void FARAPI FakeRestoreScreen(HANDLE) { g_host->Calls.push_back("RestoreScreen"); }

int FARAPI FakeViewer(const char* file, const char* title, int, int, int, int,
                      unsigned int) {
  g_host->Calls.push_back(std::string("Viewer\t") + file + "\t" + title);
  return 1;
}
int FARAPI FakeEditor(const char* file, const char* title, int, int, int, int,
                      unsigned int, int, int) {
  g_host->Calls.push_back(std::string("Editor\t") + file + "\t" + title);
  return EEC_NOT_MODIFIED;
}

}  // namespace

FakeHost* FakeHost::Current() { return g_host; }

PluginStartupInfo FakeHost::StartupInfo() {
  g_host = this;
  PluginStartupInfo info;
  std::memset(&info, 0, sizeof(info));
  info.StructSize = sizeof(info);
  std::snprintf(info.ModuleName, sizeof(info.ModuleName), "C:\\Far\\Plugins\\RecycleBin.dll");
  info.ModuleNumber = 7;
  info.RootKey = "Software\\Far\\Plugins";
  info.Menu = FakeMenu;
  info.Dialog = FakeDialog;
  info.Message = FakeMessage;
  info.GetMsg = FakeGetMsg;
  info.Control = FakeControl;
  info.SaveScreen = FakeSaveScreen;
  info.RestoreScreen = FakeRestoreScreen;
  info.Viewer = FakeViewer;
  info.Editor = FakeEditor;
  return info;
}

std::vector<std::string> FakeHost::Take() {
  std::vector<std::string> out;
  // Swapping hands the lines over and leaves Calls empty in one step.
  out.swap(Calls);
  return out;
}
