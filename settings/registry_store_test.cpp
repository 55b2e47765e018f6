/*
 * Exercises the exported ReadData, CreateData, SaveData and RestoreData on an emulated machine's
 * registry under the test settings key. StoreSettingBytes writes raw bytes and types that the
 * writers cannot produce, and emu::InjectFault makes chosen registry calls fail.
 */
#include "settings/registry_store.h"

#include <gtest/gtest.h>

#include <string>

#include "host/exports.h"
#include "tests/module_support.h"
#include "tests/test_machine.h"

namespace {

const char* const kKey = kTestSettingsKey;

TEST(ReadData, MissingKeyOrValueReadsEmptyAndLeavesTypeAlone) {
  // Each test builds its own machine, so the registry starts without the key.
  TestMachine m(emu::MachineDesc("win98"));
  unsigned long type = 77;
  EXPECT_STREQ(ReadData(HKEY_CURRENT_USER, &type, kKey, "AddToDisksMenu"), "");
  // Storing another value creates the key, so the second read covers a key that is present without
  // the value.
  ASSERT_TRUE(StoreSettingBytes("Other", REG_SZ, std::string("1\0", 2)));
  EXPECT_STREQ(ReadData(HKEY_CURRENT_USER, &type, kKey, "AddToDisksMenu"), "");
  // Neither failed read touched the type.
  EXPECT_EQ(type, 77u);
}

TEST(ReadData, TakesTheTextUpToItsFirstZeroWhateverTheType) {
  TestMachine m(emu::MachineDesc("win98"));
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
    ASSERT_TRUE(StoreSettingBytes(c.name, c.type, c.bytes));
    unsigned long type = 0;
    EXPECT_STREQ(ReadData(HKEY_CURRENT_USER, &type, kKey, c.name), c.text) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
  // A null type pointer is accepted.
  EXPECT_STREQ(ReadData(HKEY_CURRENT_USER, nullptr, kKey, "Sz"), "C:\\RECYCLED;");
}

TEST(ReadData, LongValueIsCutAtItsBuffer) {
  TestMachine m(emu::MachineDesc("win98"));
  std::string longText(3000, 'x');
  ASSERT_TRUE(StoreSettingBytes("Long", REG_SZ, longText + '\0'));
  const char* text = ReadData(HKEY_CURRENT_USER, nullptr, kKey, "Long");
  // The 3000 stored characters come back as the first kReadDataSize - 1.
  EXPECT_EQ(std::string(text), std::string(kReadDataSize - 1, 'x'));
}

TEST(CreateData, WritesTextAndReportsFailure) {
  TestMachine m(emu::MachineDesc("win98"));
  DWORD type = 0;
  EXPECT_TRUE(CreateData(HKEY_CURRENT_USER, kKey, "DisksMenuDigit", "1", 0));
  EXPECT_EQ(StoredSetting("DisksMenuDigit", &type), "1");
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_TRUE(CreateData(HKEY_CURRENT_USER, kKey, "DisksMenuDigit", "22", REG_EXPAND_SZ));
  EXPECT_EQ(StoredSetting("DisksMenuDigit", &type), "22");
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));

  // A failed value write makes CreateData return false.
  emu::InjectFault({emu::Call::RegSetValue, ""});
  EXPECT_FALSE(CreateData(HKEY_CURRENT_USER, kKey, "DisksMenuDigit", "3", 0));
  emu::ClearFaults();
  // When key creation fails, both CreateData and SaveData of a value that does not exist yet
  // return false.
  emu::InjectFault({emu::Call::RegCreateKey, ""});
  EXPECT_FALSE(CreateData(HKEY_CURRENT_USER, kKey, "DisksMenuDigit", "3", 0));
  EXPECT_FALSE(SaveData(HKEY_CURRENT_USER, kKey, "NewValue", "3", 0));
  emu::ClearFaults();
  // The failed calls left the earlier value in place.
  EXPECT_EQ(StoredSetting("DisksMenuDigit"), "22");
}

TEST(SaveData, WritesExistingAndNewValues) {
  TestMachine m(emu::MachineDesc("win98"));
  EXPECT_TRUE(SaveData(HKEY_CURRENT_USER, kKey, "PathToRecycled", "C:\\RECYCLED;", 0));
  // The second write finds the value and takes the open path instead of creating the key.
  EXPECT_TRUE(SaveData(HKEY_CURRENT_USER, kKey, "PathToRecycled", "D:\\RECYCLED;", 0));
  DWORD type = 0;
  EXPECT_EQ(StoredSetting("PathToRecycled", &type), "D:\\RECYCLED;");
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
}

TEST(RestoreData, DeletesTheKeyOrOneValue) {
  TestMachine m(emu::MachineDesc("win98"));
  CreateData(HKEY_CURRENT_USER, kKey, "A", "1", 0);
  CreateData(HKEY_CURRENT_USER, kKey, "B", "2", 0);
  EXPECT_TRUE(RestoreData(HKEY_CURRENT_USER, kKey, "A"));
  EXPECT_FALSE(StoredSetting("A"));
  EXPECT_EQ(StoredSetting("B"), "2");
  // Deleting a value that is already gone gives false.
  EXPECT_FALSE(RestoreData(HKEY_CURRENT_USER, kKey, "A"));
  EXPECT_TRUE(RestoreData(HKEY_CURRENT_USER, kKey));
  EXPECT_FALSE(StoredSetting("B"));
  // After the key is deleted, neither the key nor one of its values can be deleted.
  EXPECT_FALSE(RestoreData(HKEY_CURRENT_USER, kKey));
  EXPECT_FALSE(RestoreData(HKEY_CURRENT_USER, kKey, "B"));
}

}  // namespace
