// The startup record's services: plain functions the module calls, each
// forwarding to the one ServiceHandler that serves the loaded module.
#pragma once

#include <string>
#include <vector>

#include "farapi/far_plugin.h"

class ServiceHandler {
 public:
  virtual ~ServiceHandler() = default;
  virtual const char* ServeGetMsg(int number) = 0;
  virtual int ServeMessage(unsigned flags, const char* const* items, int count, int buttons) = 0;
  virtual int ServeDialog(int x1, int y1, int x2, int y2, const char* help, FarDialogItem* items,
                          int count) = 0;
  virtual int ServeControl(HANDLE plugin, int command, void* param) = 0;
  virtual HANDLE ServeSaveScreen(int x1, int y1, int x2, int y2) = 0;
  virtual void ServeRestoreScreen(HANDLE screen) = 0;
  virtual int ServeViewer(const char* file, const char* title, int x1, int y1, int x2, int y2,
                          unsigned flags) = 0;
  virtual int ServeEditor(const char* file, const char* title, int x1, int y1, int x2, int y2,
                          unsigned flags, int line, int column) = 0;
  // The services this host offers only for completeness: a record of the
  // call (OEM fields), and nothing done.
  virtual void ServeUnused(const std::vector<std::string>& fields) = 0;
};

// Every service pointer of `info` set to a function that forwards to
// `handler`, which then serves the module until another is set.
void FillServices(PluginStartupInfo& info, ServiceHandler* handler);
