// Declarations of the file manager's plug-in interface as this module uses it:
// the records exchanged with the host, the service signatures, the module's
// exports and the numeric constants. Records are packed to 2-byte boundaries;
// on a 32-bit target their sizes are checked at compile time.
#pragma once

#include "platform/win32.h"

#if defined(_WIN32)
// Calling convention of every service and export. On Windows it must match the host's __stdcall;
// elsewhere the default convention is used.
#define FARAPI __stdcall
#else
#define FARAPI
#endif

#pragma pack(push, 2)

// The first 318 bytes of WIN32_FIND_DATAA, as the host keeps them.
struct FAR_FIND_DATA {
  // Attribute bits; for example, FILE_ATTRIBUTE_DIRECTORY marks an item as a folder.
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  // The size is split into two 32-bit halves; nFileSizeLow alone holds any size below 4 GiB.
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  // A fixed 260 bytes, so a name of at most 259 characters fits with its ending zero.
  char cFileName[260];
  char cAlternateFileName[14];
};

// One panel entry. FindData takes bytes 0 to 317, so PackSizeHigh starts at 318; the 2-byte
// packing allows this instead of padding to 320.
struct PluginPanelItem {
  FAR_FIND_DATA FindData;
  DWORD PackSizeHigh;
  DWORD PackSize;
  DWORD Flags;
  DWORD NumberOfLinks;
  char* Description;
  char* Owner;
  // Read together with CustomColumnNumber, which gives the number of strings it points at.
  char** CustomColumnData;
  int CustomColumnNumber;
  DWORD UserData;
  DWORD Reserved[3];
};

// Holds no pointers because the text lives inline in Data, so the record has the same layout on
// every target.
struct FarDialogItem {
  int Type;
  int X1, Y1, X2, Y2;
  int Focus;
  int Selected;
  // Takes the DIF_ bits defined below.
  unsigned int Flags;
  int DefaultButton;
  char Data[512];
};

// Column layout strings for one view mode. OpenPluginInfo points at an array of these with
// PanelModesNumber entries.
struct PanelMode {
  char* ColumnTypes;
  char* ColumnWidths;
  char** ColumnTitles;
  int FullScreen;
  int DetailedStatus;
  int AlignExtensions;
  int CaseConversion;
  char* StatusColumnTypes;
  char* StatusColumnWidths;
  DWORD Reserved[2];
};

struct KeyBarTitles {
  // One title per function key from F1 to F12, with matching rows for Ctrl, Alt and Shift.
  char* Titles[12];
  char* CtrlTitles[12];
  char* AltTitles[12];
  char* ShiftTitles[12];
};

struct InfoPanelLine {
  char Text[80];
  char Data[80];
  int Separator;
};

// Filled by the module in GetOpenPluginInfo; every pointer in it must stay valid after that call
// returns.
struct OpenPluginInfo {
  int StructSize;
  // Takes the OPIF_ bits defined below.
  DWORD Flags;
  const char* HostFile;
  const char* CurDir;
  const char* Format;
  const char* PanelTitle;
  const InfoPanelLine* InfoLines;
  int InfoLinesNumber;
  const char* const* DescrFiles;
  int DescrFilesNumber;
  const PanelMode* PanelModesArray;
  int PanelModesNumber;
  // A view mode number; the stub passes the character '3' here.
  int StartPanelMode;
  int StartSortMode;
  int StartSortOrder;
  const KeyBarTitles* KeyBar;
  const char* ShortcutData;
};

struct PluginInfo {
  int StructSize;
  DWORD Flags;
  // Each string array pairs with its count, and DiskMenuNumbers runs parallel to DiskMenuStrings.
  const char* const* DiskMenuStrings;
  int* DiskMenuNumbers;
  int DiskMenuStringsNumber;
  const char* const* PluginMenuStrings;
  int PluginMenuStringsNumber;
  const char* const* PluginConfigStrings;
  int PluginConfigStringsNumber;
  const char* CommandPrefix;
};

struct FarPanelRect {
  int left, top, right, bottom;
};

// Filled by Control with FCTL_GETPANELINFO or FCTL_GETANOTHERPANELINFO. The column strings and
// CurDir are fixed arrays inside the record, not pointers.
struct PanelInfo {
  int PanelType;
  int Plugin;
  FarPanelRect PanelRect;
  PluginPanelItem* PanelItems;
  int ItemsNumber;
  PluginPanelItem* SelectedItems;
  int SelectedItemsNumber;
  int CurrentItem;
  int TopPanelItem;
  int Visible;
  int Focus;
  int ViewMode;
  char ColumnTypes[80];
  char ColumnWidths[80];
  char CurDir[260];
  int ShortNames;
  int SortMode;
  DWORD Reserved[2];
};

// Services offered by the host.
typedef int(FARAPI* FARAPIMENU)(int PluginNumber, int X, int Y, int MaxHeight,
                                unsigned int Flags, const char* Title,
                                const char* Bottom, const char* HelpTopic,
                                const int* BreakKeys, int* BreakCode,
                                const void* Items, int ItemsNumber);
// The items are passed through a non-const pointer, so the host can write results back into them.
typedef int(FARAPI* FARAPIDIALOG)(int PluginNumber, int X1, int Y1, int X2,
                                  int Y2, const char* HelpTopic,
                                  FarDialogItem* Item, int ItemsNumber);
// Items holds ItemsNumber strings, and the last ButtonsNumber of them are button labels. The
// stub's {"Stub", "Proceed?", "Yes", "No"} with 2 buttons has the buttons "Yes" and "No".
typedef int(FARAPI* FARAPIMESSAGE)(int PluginNumber, unsigned int Flags,
                                   const char* HelpTopic,
                                   const char* const* Items, int ItemsNumber,
                                   int ButtonsNumber);
typedef const char*(FARAPI* FARAPIGETMSG)(int PluginNumber, int MsgId);
// Command is one of the FCTL_ values, and Param's type depends on it; for example,
// FCTL_GETPANELINFO takes a PanelInfo*.
typedef int(FARAPI* FARAPICONTROL)(HANDLE hPlugin, int Command, void* Param);
// Returns a handle that is later given back to RestoreScreen.
typedef HANDLE(FARAPI* FARAPISAVESCREEN)(int X1, int Y1, int X2, int Y2);
typedef void(FARAPI* FARAPIRESTORESCREEN)(HANDLE hScreen);
typedef int(FARAPI* FARAPIGETDIRLIST)(const char* Dir,
                                      PluginPanelItem** pPanelItem,
                                      int* pItemsNumber);
typedef int(FARAPI* FARAPIGETPLUGINDIRLIST)(int PluginNumber, HANDLE hPlugin,
                                            const char* Dir,
                                            PluginPanelItem** pPanelItem,
                                            int* pItemsNumber);
typedef void(FARAPI* FARAPIFREEDIRLIST)(const PluginPanelItem* PanelItem);
typedef int(FARAPI* FARAPIVIEWER)(const char* FileName, const char* Title,
                                  int X1, int Y1, int X2, int Y2,
                                  unsigned int Flags);
typedef int(FARAPI* FARAPIEDITOR)(const char* FileName, const char* Title,
                                  int X1, int Y1, int X2, int Y2,
                                  unsigned int Flags, int StartLine,
                                  int StartChar);
typedef int(FARAPI* FARAPICMPNAME)(const char* Pattern, const char* String,
                                   int SkipPath);
typedef int(FARAPI* FARAPICHARTABLE)(int Command, char* Buffer,
                                     int BufferSize);
typedef void(FARAPI* FARAPITEXT)(int X, int Y, int Color, const char* Str);
typedef int(FARAPI* FARAPIEDITORCONTROL)(int Command, void* Param);

// Handed to the module through SetStartupInfo. ModuleNumber is passed back as PluginNumber on
// service calls such as GetMsg and Message.
struct PluginStartupInfo {
  int StructSize;
  char ModuleName[260];
  int ModuleNumber;
  const char* RootKey;
  FARAPIMENU Menu;
  FARAPIDIALOG Dialog;
  FARAPIMESSAGE Message;
  FARAPIGETMSG GetMsg;
  FARAPICONTROL Control;
  FARAPISAVESCREEN SaveScreen;
  FARAPIRESTORESCREEN RestoreScreen;
  FARAPIGETDIRLIST GetDirList;
  FARAPIGETPLUGINDIRLIST GetPluginDirList;
  FARAPIFREEDIRLIST FreeDirList;
  FARAPIVIEWER Viewer;
  FARAPIEDITOR Editor;
  FARAPICMPNAME CmpName;
  FARAPICHARTABLE CharTable;
  FARAPITEXT Text;
  FARAPIEDITORCONTROL EditorControl;
};

#pragma pack(pop)

// Where the host opens a plug-in from.
enum {
  OPEN_DISKMENU = 0,
  OPEN_PLUGINSMENU = 1,
  OPEN_FINDLIST = 2,
  OPEN_SHORTCUT = 3,
};

// Message flags.
enum {
  // Bits combined with |; for example, FMSG_WARNING | FMSG_ERRORTYPE is 3.
  FMSG_WARNING = 1,
  FMSG_ERRORTYPE = 2,
  FMSG_KEEPBACKGROUND = 4,
  FMSG_DOWN = 8,
  FMSG_LEFTALIGN = 16,
};

// Control commands.
enum {
  // Values of Control's Command argument; they are sequential, not bits.
  FCTL_CLOSEPLUGIN = 0,
  FCTL_GETPANELINFO = 1,
  FCTL_GETANOTHERPANELINFO = 2,
  FCTL_UPDATEPANEL = 3,
  FCTL_UPDATEANOTHERPANEL = 4,
  FCTL_REDRAWPANEL = 5,
  FCTL_REDRAWANOTHERPANEL = 6,
};

// Panel events.
enum {
  FE_CHANGEVIEWMODE = 0,
  FE_REDRAW = 1,
  FE_IDLE = 2,
  FE_CLOSE = 3,
};

// Operation mode bits.
enum {
  // Bits of OpMode; for example, OPM_VIEW | OPM_EDIT is 12.
  OPM_SILENT = 1,
  OPM_FIND = 2,
  OPM_VIEW = 4,
  OPM_EDIT = 8,
  OPM_TOPLEVEL = 16,
};

// OpenPluginInfo flags.
enum {
  OPIF_USEFILTER = 0x1,
  OPIF_USESORTGROUPS = 0x2,
  OPIF_USEHIGHLIGHTING = 0x4,
  OPIF_ADDDOTS = 0x8,
  OPIF_RAWSELECTION = 0x10,
  OPIF_REALNAMES = 0x20,
  OPIF_SHOWNAMESONLY = 0x40,
  OPIF_SHOWRIGHTALIGNNAMES = 0x80,
  OPIF_FINDFOLDERS = 0x200,
};

// Key modifiers passed to ProcessKey.
enum {
  // Bits of ProcessKey's ControlState, where zero means no modifier is held.
  PKF_CONTROL = 1,
  PKF_ALT = 2,
  PKF_SHIFT = 4,
};

// Editor results.
enum {
  // Return values of the Editor service.
  EEC_OPEN_ERROR = 0,
  EEC_MODIFIED = 1,
  EEC_NOT_MODIFIED = 2,
};

// Dialog item types and flags.
enum {
  DI_TEXT = 0,
  DI_VTEXT = 1,
  DI_SINGLEBOX = 2,
  DI_DOUBLEBOX = 3,
  DI_EDIT = 4,
  DI_PSWEDIT = 5,
  DI_FIXEDIT = 6,
  DI_BUTTON = 7,
  DI_CHECKBOX = 8,
  DI_RADIOBUTTON = 9,
};
// Bits of FarDialogItem::Flags.
enum {
  DIF_BOXCOLOR = 0x200,
  DIF_CENTERGROUP = 0x4000,
  DIF_SEPARATOR = 0x10000,
};

// Panel types.
enum {
  PTYPE_FILEPANEL = 0,
  PTYPE_TREEPANEL = 1,
  PTYPE_QVIEWPANEL = 2,
  PTYPE_INFOPANEL = 3,
};

// Virtual-key codes of the function keys.
enum {
  // Only the ends of the range are named; F2 to F11 run from 0x71 to 0x7A.
  VK_F1_KEY = 0x70,
  VK_F12_KEY = 0x7B,
};

// The record sizes of the interface generation this module speaks, checked
// where pointers are 4 bytes wide. On a 64-bit build only the layout's field
// order is shared with the real thing.
#if defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(FAR_FIND_DATA) == 318, "find data");
// A 4-byte StructSize, the 260-byte ModuleName, ModuleNumber, RootKey and 16 service pointers of 4
// bytes each: 4+260+4+4+64 = 336.
static_assert(sizeof(PluginStartupInfo) == 336, "PluginStartupInfo");
// Ten 4-byte fields: 40.
static_assert(sizeof(PluginInfo) == 40, "PluginInfo");
// Seventeen 4-byte fields: 68.
static_assert(sizeof(OpenPluginInfo) == 68, "OpenPluginInfo");
// 318 bytes of find data, four DWORDs (16), three pointers (12), a count (4), UserData (4) and
// Reserved (12) give 366.
static_assert(sizeof(PluginPanelItem) == 366, "PluginPanelItem");
static_assert(sizeof(PanelMode) == 44, "PanelMode");
// 8 bytes of type and flag, a 16-byte rect and nine 4-byte fields reach 60; adding 80+80+260 gives
// 480, then 8 more and the 8-byte Reserved give 496.
static_assert(sizeof(PanelInfo) == 496, "PanelInfo");
static_assert(sizeof(FarDialogItem) == 548, "FarDialogItem");
// Forty-eight pointers of 4 bytes each.
static_assert(sizeof(KeyBarTitles) == 192, "KeyBarTitles");
#endif
// A 4-byte attribute field, three 8-byte FILETIMEs, four DWORDs, 260 and 14: 4+24+16+274 = 318. It
// holds no pointers, so the size does not depend on the target.
static_assert(sizeof(FAR_FIND_DATA) == 318, "find data is 318 bytes everywhere");
// Nine 4-byte ints plus 512 bytes of Data.
static_assert(sizeof(FarDialogItem) == 548, "dialog item has no pointers");

// The module's exports, as the host calls them.
#ifdef __cplusplus
extern "C" {
#endif
// These are the exports' signatures; the stub module defines functions of exactly these shapes.
typedef void(FARAPI* PFN_SetStartupInfo)(const PluginStartupInfo* Info);
typedef void(FARAPI* PFN_GetPluginInfo)(PluginInfo* Info);
typedef HANDLE(FARAPI* PFN_OpenPlugin)(int OpenFrom, int Item);
typedef void(FARAPI* PFN_ClosePlugin)(HANDLE hPlugin);
typedef void(FARAPI* PFN_ExitFAR)(void);
typedef void(FARAPI* PFN_GetOpenPluginInfo)(HANDLE hPlugin, OpenPluginInfo* Info);
typedef int(FARAPI* PFN_GetFindData)(HANDLE hPlugin, PluginPanelItem** pPanelItem,
                                     int* pItemsNumber, int OpMode);
typedef void(FARAPI* PFN_FreeFindData)(HANDLE hPlugin, PluginPanelItem* PanelItem,
                                       int ItemsNumber);
typedef int(FARAPI* PFN_SetDirectory)(HANDLE hPlugin, const char* Dir, int OpMode);
typedef int(FARAPI* PFN_GetFiles)(HANDLE hPlugin, PluginPanelItem* PanelItem,
                                  int ItemsNumber, int Move, char* DestPath,
                                  int OpMode);
typedef int(FARAPI* PFN_PutFiles)(HANDLE hPlugin, PluginPanelItem* PanelItem,
                                  int ItemsNumber, int Move, int OpMode);
typedef int(FARAPI* PFN_SetFindList)(HANDLE hPlugin, const PluginPanelItem* PanelItem,
                                     int ItemsNumber);
typedef int(FARAPI* PFN_ProcessEvent)(HANDLE hPlugin, int Event, void* Param);
typedef int(FARAPI* PFN_ProcessKey)(HANDLE hPlugin, int Key, unsigned int ControlState);
typedef int(FARAPI* PFN_Configure)(int ItemNumber);
#ifdef __cplusplus
}
#endif
