// How the module's exports are declared: plain C names, the host's calling
// convention, and visible outside the module.
#pragma once

#include "farapi/far_plugin.h"

#if defined(_WIN32)
#define MODULE_EXPORT extern "C"
#else
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

MODULE_EXPORT void FARAPI SetStartupInfo(const PluginStartupInfo* info);
MODULE_EXPORT void FARAPI GetPluginInfo(PluginInfo* info);
MODULE_EXPORT HANDLE FARAPI OpenPlugin(int openFrom, int item);
MODULE_EXPORT void FARAPI ClosePlugin(HANDLE hPlugin);
MODULE_EXPORT void FARAPI ExitFAR(void);
MODULE_EXPORT void FARAPI GetOpenPluginInfo(HANDLE hPlugin, OpenPluginInfo* info);
MODULE_EXPORT int FARAPI GetFindData(HANDLE hPlugin, PluginPanelItem** items,
                                     int* count, int opMode);
MODULE_EXPORT void FARAPI FreeFindData(HANDLE hPlugin, PluginPanelItem* items,
                                       int count);
MODULE_EXPORT int FARAPI SetDirectory(HANDLE hPlugin, const char* dir, int opMode);
MODULE_EXPORT int FARAPI GetFiles(HANDLE hPlugin, PluginPanelItem* items,
                                  int count, int move, char* destPath,
                                  int opMode);
MODULE_EXPORT int FARAPI PutFiles(HANDLE hPlugin, PluginPanelItem* items,
                                  int count, int move, int opMode);
MODULE_EXPORT int FARAPI SetFindList(HANDLE hPlugin, const PluginPanelItem* items,
                                     int count);
MODULE_EXPORT int FARAPI ProcessEvent(HANDLE hPlugin, int event, void* param);
MODULE_EXPORT int FARAPI ProcessKey(HANDLE hPlugin, int key, unsigned int controlState);
MODULE_EXPORT int FARAPI Configure(int itemNumber);

// Discovery and registry functions, exported for other programs' use.
MODULE_EXPORT void FARAPI OSInfoRecPath_(char* out);
MODULE_EXPORT char* FARAPI OSInfoRecPath(void);
MODULE_EXPORT char* FARAPI ReadData(HKEY root, unsigned long* type,
                                    const char* subKey, const char* valueName);
MODULE_EXPORT BOOL FARAPI CreateData(HKEY root, const char* subKey,
                                     const char* valueName, const char* data,
                                     unsigned long type);
MODULE_EXPORT BOOL FARAPI SaveData(HKEY root, const char* subKey,
                                   const char* valueName, const char* data,
                                   unsigned long type);
// RestoreData comes in two forms. The key form is exported under the plain
// name; the value form is a C++ overload of it, exported under its C++ name.
MODULE_EXPORT BOOL FARAPI RestoreData(HKEY root, const char* subKey);
#if defined(_WIN32)
#define MODULE_EXPORT_CXX
#else
#define MODULE_EXPORT_CXX __attribute__((visibility("default")))
#endif
MODULE_EXPORT_CXX BOOL FARAPI RestoreData(HKEY root, const char* subKey,
                                          const char* valueName);
