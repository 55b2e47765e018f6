#include <gtest/gtest.h>

#include <cstring>

#include "tests/test_machine.h"
#include "platform/win32.h"

namespace {

const char* kKey = "Software\\Far\\Plugins\\RecycledPanel";

std::string ReadText(HKEY root, const char* key, const char* name) {
  HKEY h;
  if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return "<no key>";
  char buf[256];
  DWORD size = sizeof buf, type = 0;
  LONG rc = RegQueryValueExA(h, name, nullptr, &type, (BYTE*)buf, &size);
  RegCloseKey(h);
  if (rc != ERROR_SUCCESS) return "<no value>";
  return std::string(buf, size);
}

TEST(Registry, ValuesSurviveReopeningTheMachine) {
  TestMachine m;
  HKEY h;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, (LPSTR) "", 0, KEY_ALL_ACCESS, nullptr,
                            &h, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, (DWORD)REG_CREATED_NEW_KEY);
  const char path[] = "C:\\RECYCLED;D:\\\"q\";";
  ASSERT_EQ(RegSetValueExA(h, "PathToRecycled", 0, REG_SZ, (const BYTE*)path, sizeof path), ERROR_SUCCESS);
  const BYTE bin[] = {1, 0, 0xFF};
  ASSERT_EQ(RegSetValueExA(h, "Bin", 0, REG_BINARY, bin, sizeof bin), ERROR_SUCCESS);
  DWORD ten = 10;
  ASSERT_EQ(RegSetValueExA(h, "Count", 0, REG_DWORD, (const BYTE*)&ten, 4), ERROR_SUCCESS);
  RegCloseKey(h);

  std::string file = m.Read('C', "../../registry.reg");
  EXPECT_EQ(file.rfind("REGEDIT4\r\n", 0), 0u);
  EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Far\\Plugins\\RecycledPanel]"), std::string::npos);
  EXPECT_NE(file.find("\"PathToRecycled\"=\"C:\\\\RECYCLED;D:\\\\\\\"q\\\";\""), std::string::npos);
  EXPECT_NE(file.find("\"Bin\"=hex:01,00,ff"), std::string::npos);
  EXPECT_NE(file.find("\"Count\"=dword:0000000a"), std::string::npos);

  ASSERT_TRUE(emu::OpenMachine(m.Dir));
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, "software\\FAR\\plugins\\recycledpanel", "pathtorecycled"),
            std::string(path, sizeof path));
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, kKey, "Bin"), std::string((const char*)bin, 3));
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, kKey, "Count"), std::string("\x0a\0\0\0", 4));
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kKey, "Count"), "<no key>");
}

TEST(Registry, QueriesReportSizesAndTypes) {
  TestMachine m;
  HKEY h;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(h, "DebugMode", 0, REG_SZ, (const BYTE*)"12345", 6), ERROR_SUCCESS);
  DWORD size = 1, type = 0;
  EXPECT_EQ(RegQueryValueExA(h, "DebugMode", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, (DWORD)REG_SZ);
  char small[3];
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(h, "DebugMode", nullptr, nullptr, (BYTE*)small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(RegQueryValueExA(h, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueA(h, "debugmode"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(h, "debugmode"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(h);
  EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
}

TEST(Registry, SubkeysEnumerateSortedByNameAndDeleteLikeNt) {
  TestMachine m;
  const char* list = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
  const char* sids[] = {"S-1-5-21-9-1000", "S-1-5-18", "S-1-5-21-1-500"};
  for (const char* sid : sids) {
    HKEY h;
    std::string key = std::string(list) + "\\" + sid;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &h, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(h);
  }
  auto enumerate = [&] {
    std::vector<std::string> names;
    HKEY h;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, list, 0, KEY_ENUMERATE_SUB_KEYS, &h) != ERROR_SUCCESS)
      return names;
    char name[256];
    for (DWORD i = 0; RegEnumKeyA(h, i, name, 255) == ERROR_SUCCESS; ++i) names.push_back(name);
    char tiny[4];
    EXPECT_EQ(RegEnumKeyA(h, 0, tiny, sizeof tiny), ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKeyA(h, (DWORD)names.size(), name, 255), ERROR_NO_MORE_ITEMS);
    RegCloseKey(h);
    return names;
  };
  // Sorted by upper-cased name, not in the order of creation.
  std::vector<std::string> expected = {"S-1-5-18", "S-1-5-21-1-500", "S-1-5-21-9-1000"};
  EXPECT_EQ(enumerate(), expected);
  ASSERT_TRUE(emu::OpenMachine(m.Dir));
  EXPECT_EQ(enumerate(), expected);

  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
            ERROR_ACCESS_DENIED);
  HKEY profileList;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, list, 0, KEY_ALL_ACCESS, &profileList), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(profileList, "s-1-5-18"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(profileList, "s-1-5-18"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(profileList);
  EXPECT_EQ(enumerate(), (std::vector<std::string>{"S-1-5-21-1-500", "S-1-5-21-9-1000"}));
}

}  // namespace
