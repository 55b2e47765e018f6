#include "settings/registry_store.h"

#include <gtest/gtest.h>

#include <string>

#include "host/exports.h"
#include "settings/module_test_support.h"
#include "tests/test_machine.h"

namespace {

const char kKey[] = "Software\\Far\\Plugins\\RecycledPanel";

void PutRaw(const char* name, DWORD type, const std::string& bytes) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  char noClass[1] = "";
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, noClass, 0, KEY_ALL_ACCESS,
                            nullptr, &key, &disposition),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                 static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

TEST(ReadData, MissingKeyOrValueReadsEmptyAndLeavesTypeAlone) {
  TestMachine m(Win98Spec());
  unsigned long type = 77;
  EXPECT_STREQ(ReadData(HKEY_CURRENT_USER, &type, kKey, "AddToDisksMenu"), "");
  PutRaw("Other", REG_SZ, std::string("1\0", 2));
  EXPECT_STREQ(ReadData(HKEY_CURRENT_USER, &type, kKey, "AddToDisksMenu"), "");
  EXPECT_EQ(type, 77u);
}

TEST(ReadData, TakesTheTextUpToItsFirstZeroWhateverTheType) {
  TestMachine m(Win98Spec());
  const struct {
    const char* name;
    DWORD type;
    std::string bytes;
    const char* text;
  } cases[] = {
      {"Sz", REG_SZ, std::string("C:\\RECYCLED;\0", 13), "C:\\RECYCLED;"},
      {"Early", REG_SZ, std::string("4\0junk\0", 7), "4"},
      {"Binary", REG_BINARY, "abc", "abc"},  // no terminator stored
      {"Empty", REG_SZ, std::string("\0", 1), ""},
  };
  for (const auto& c : cases) {
    PutRaw(c.name, c.type, c.bytes);
    unsigned long type = 0;
    EXPECT_STREQ(ReadData(HKEY_CURRENT_USER, &type, kKey, c.name), c.text) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
  EXPECT_STREQ(ReadData(HKEY_CURRENT_USER, nullptr, kKey, "Sz"), "C:\\RECYCLED;");
}

TEST(ReadData, LongValueIsCutAtItsBuffer) {
  TestMachine m(Win98Spec());
  std::string longText(3000, 'x');
  PutRaw("Long", REG_SZ, longText + '\0');
  const char* text = ReadData(HKEY_CURRENT_USER, nullptr, kKey, "Long");
  EXPECT_EQ(std::string(text), std::string(kReadDataSize - 1, 'x'));
}

TEST(CreateData, WritesTextAndReportsFailure) {
  TestMachine m(Win98Spec());
  DWORD type = 0;
  EXPECT_TRUE(CreateData(HKEY_CURRENT_USER, kKey, "DisksMenuDigit", "1", 0));
  EXPECT_EQ(StoredSetting("DisksMenuDigit", &type), "1");
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_TRUE(CreateData(HKEY_CURRENT_USER, kKey, "DisksMenuDigit", "22", REG_EXPAND_SZ));
  EXPECT_EQ(StoredSetting("DisksMenuDigit", &type), "22");
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));

  emu::InjectFault({emu::Call::RegSetValue, ""});
  EXPECT_FALSE(CreateData(HKEY_CURRENT_USER, kKey, "DisksMenuDigit", "3", 0));
  emu::ClearFaults();
  emu::InjectFault({emu::Call::RegCreateKey, ""});
  EXPECT_FALSE(CreateData(HKEY_CURRENT_USER, kKey, "DisksMenuDigit", "3", 0));
  EXPECT_FALSE(SaveData(HKEY_CURRENT_USER, kKey, "NewValue", "3", 0));
  emu::ClearFaults();
  EXPECT_EQ(StoredSetting("DisksMenuDigit"), "22");
}

TEST(SaveData, WritesExistingAndNewValues) {
  TestMachine m(Win98Spec());
  EXPECT_TRUE(SaveData(HKEY_CURRENT_USER, kKey, "PathToRecycled", "C:\\RECYCLED;", 0));
  EXPECT_TRUE(SaveData(HKEY_CURRENT_USER, kKey, "PathToRecycled", "D:\\RECYCLED;", 0));
  DWORD type = 0;
  EXPECT_EQ(StoredSetting("PathToRecycled", &type), "D:\\RECYCLED;");
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
}

TEST(RestoreData, DeletesTheKeyOrOneValue) {
  TestMachine m(Win98Spec());
  CreateData(HKEY_CURRENT_USER, kKey, "A", "1", 0);
  CreateData(HKEY_CURRENT_USER, kKey, "B", "2", 0);
  EXPECT_TRUE(RestoreData(HKEY_CURRENT_USER, kKey, "A"));
  EXPECT_FALSE(StoredSetting("A"));
  EXPECT_EQ(StoredSetting("B"), "2");
  EXPECT_FALSE(RestoreData(HKEY_CURRENT_USER, kKey, "A"));
  EXPECT_TRUE(RestoreData(HKEY_CURRENT_USER, kKey));
  EXPECT_FALSE(StoredSetting("B"));
  EXPECT_FALSE(RestoreData(HKEY_CURRENT_USER, kKey));
  EXPECT_FALSE(RestoreData(HKEY_CURRENT_USER, kKey, "B"));
}

}  // namespace
