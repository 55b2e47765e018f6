/*
 * Tests for the emulated registry. Values written through the ANSI Reg* calls are saved to
 * registry.reg as REGEDIT4 text and come back unchanged after emu::OpenMachine reloads the machine
 * folder. Key and value names match without regard to case, and queries report sizes, types and
 * error codes. Subkeys enumerate in sorted order, and a key that still has subkeys refuses
 * deletion. A malformed registry.reg makes OpenMachine fail with a message that names the file,
 * the line and the reason. Each test builds its own TestMachine, so no registry state carries over
 * between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/win32.h"
#include "tests/test_machine.h"

namespace {

// The key is created under HKEY_CURRENT_USER and also probed under HKEY_LOCAL_MACHINE, which shows
// that the two hives stay separate.
const char* kKey = "Software\\Far\\Plugins\\RecycledPanel";

std::string ReadText(HKEY root, const char* key, const char* name) {
  HKEY h;
  if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return "<no key>";
  char buf[256];
  DWORD size = sizeof buf, type = 0;
  LONG rc = RegQueryValueExA(h, name, nullptr, &type, (BYTE*)buf, &size);
  RegCloseKey(h);
  if (rc != ERROR_SUCCESS) return "<no value>";
  // A value set as "12345" with 6 bytes comes back here as 6 characters, the trailing zero
  // included.
  return std::string(buf, size);
}

TEST(Registry, ValuesSurviveReopeningTheMachine) {
  TestMachine m;
  HKEY h;
  DWORD disposition = 0;
  // The machine is fresh, so the key must be reported as newly created rather than opened.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, (LPSTR) "", 0, KEY_ALL_ACCESS, nullptr,
                            &h, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, (DWORD)REG_CREATED_NEW_KEY);
  // The backslashes and quotes exercise escaping in the saved text. Because sizeof counts the
  // trailing zero, the stored value carries a terminator.
  const char path[] = "C:\\RECYCLED;D:\\\"q\";";
  ASSERT_EQ(RegSetValueExA(h, "PathToRecycled", 0, REG_SZ, (const BYTE*)path, sizeof path), ERROR_SUCCESS);
  const BYTE bin[] = {1, 0, 0xFF};
  ASSERT_EQ(RegSetValueExA(h, "Bin", 0, REG_BINARY, bin, sizeof bin), ERROR_SUCCESS);
  DWORD ten = 10;
  ASSERT_EQ(RegSetValueExA(h, "Count", 0, REG_DWORD, (const BYTE*)&ten, 4), ERROR_SUCCESS);
  RegCloseKey(h);

  // This path climbs two folders above drive C's root to the registry.reg file that OpenMachine
  // reads.
  std::string file = m.Read('C', "../../registry.reg");
  // An rfind at position 0 that returns 0 is a starts-with check.
  EXPECT_EQ(file.rfind("REGEDIT4\r\n", 0), 0u);
  EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Far\\Plugins\\RecycledPanel]"), std::string::npos);
  EXPECT_NE(file.find("\"PathToRecycled\"=\"C:\\\\RECYCLED;D:\\\\\\\"q\\\";\""), std::string::npos);
  EXPECT_NE(file.find("\"Bin\"=hex:01,00,ff"), std::string::npos);
  // A dword is written as eight lower-case hex digits, so 10 becomes 0000000a.
  EXPECT_NE(file.find("\"Count\"=dword:0000000a"), std::string::npos);

  ASSERT_TRUE(emu::OpenMachine(m.Dir));
  // Both the key path and the value name are given in different case from how they were created,
  // and still match.
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, "software\\FAR\\plugins\\recycledpanel", "pathtorecycled"),
            std::string(path, sizeof path));
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, kKey, "Bin"), std::string((const char*)bin, 3));
  // The dword reads back as its four little-endian bytes.
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, kKey, "Count"), std::string("\x0a\0\0\0", 4));
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kKey, "Count"), "<no key>");
}

// Size, type and error results of queries and deletions on a single open key.
TEST(Registry, QueriesReportSizesAndTypes) {
  TestMachine m;
  HKEY h;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(h, "DebugMode", 0, REG_SZ, (const BYTE*)"12345", 6), ERROR_SUCCESS);
  // With a null buffer the query reports the size the value needs: "12345" plus its zero gives 6.
  // The 1 passed in does not limit this.
  DWORD size = 1, type = 0;
  EXPECT_EQ(RegQueryValueExA(h, "DebugMode", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, (DWORD)REG_SZ);
  char small[3];
  size = sizeof small;
  // A 3-byte buffer is too small, so the call fails with ERROR_MORE_DATA and still writes the
  // needed size, 6, back into `size`.
  EXPECT_EQ(RegQueryValueExA(h, "DebugMode", nullptr, nullptr, (BYTE*)small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(RegQueryValueExA(h, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // The value name is matched without case; the second deletion finds nothing to delete.
  EXPECT_EQ(RegDeleteValueA(h, "debugmode"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(h, "debugmode"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(h);
  // Once a handle is closed it is invalid, so closing it again fails.
  EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
}

TEST(Registry, SubkeysEnumerateSortedByNameAndDeleteLikeNt) {
  TestMachine m;
  const char* list = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
  // The SIDs are created out of sorted order, so the enumeration below cannot pass just by
  // returning them in creation order.
  const char* sids[] = {"S-1-5-21-9-1000", "S-1-5-18", "S-1-5-21-1-500"};
  for (const char* sid : sids) {
    HKEY h;
    std::string key = std::string(list) + "\\" + sid;
    // The intermediate keys along the path are created together with the last one.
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
    // Indexes count up from 0 until the call stops returning ERROR_SUCCESS.
    for (DWORD i = 0; RegEnumKeyA(h, i, name, 255) == ERROR_SUCCESS; ++i) names.push_back(name);
    char tiny[4];
    // "S-1-5-18" plus its zero does not fit in 4 bytes, so the call reports ERROR_MORE_DATA.
    EXPECT_EQ(RegEnumKeyA(h, 0, tiny, sizeof tiny), ERROR_MORE_DATA);
    // An index one past the last subkey ends the enumeration.
    EXPECT_EQ(RegEnumKeyA(h, (DWORD)names.size(), name, 255), ERROR_NO_MORE_ITEMS);
    RegCloseKey(h);
    return names;
  };
  // Sorted by upper-cased name, not in the order of creation.
  std::vector<std::string> expected = {"S-1-5-18", "S-1-5-21-1-500", "S-1-5-21-9-1000"};
  // For example, "S-1-5-18" comes before "S-1-5-21-1-500" because the seventh character is '1'
  // against '2'. Then "-1-500" comes before "-9-1000" because '1' sorts before '9'.
  EXPECT_EQ(enumerate(), expected);
  ASSERT_TRUE(emu::OpenMachine(m.Dir));
  // The sorted order survives saving and reloading.
  EXPECT_EQ(enumerate(), expected);

  // CurrentVersion still holds the ProfileList subkey, so deleting it is refused.
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
            ERROR_ACCESS_DENIED);
  HKEY profileList;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, list, 0, KEY_ALL_ACCESS, &profileList), ERROR_SUCCESS);
  // The name is resolved relative to the open handle and matched without case; this subkey has no
  // subkeys of its own, so it can go.
  EXPECT_EQ(RegDeleteKeyA(profileList, "s-1-5-18"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(profileList, "s-1-5-18"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(profileList);
  EXPECT_EQ(enumerate(), (std::vector<std::string>{"S-1-5-21-1-500", "S-1-5-21-9-1000"}));
}

// Every type, the ones of 10 and more included, and every form of text a
// value can hold: saved to registry.reg and read again, the registry is the
// same, and so is its saved text.
TEST(Registry, ASavedRegistryReadsBackTheSame) {
  TestMachine m;
  HKEY h;
  // The key name holds quotes and a closing bracket, both of which the key line of the saved text
  // must still carry.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\A \"quoted\" key]", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  struct Stored {
    std::string name;
    DWORD type;
    std::string data;
  };
  std::vector<Stored> values;
  // Every type is stored with the same four bytes, among them 0xFF and a zero. Types with no text
  // form therefore have to keep their raw bytes; 0xFFFFFFFF is the largest DWORD.
  for (DWORD type : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 15u, 16u, 0x1Fu, 0x100u,
                     0xFFFFFFFFu})
    values.push_back({"type " + std::to_string(type), type, std::string("\x01\xFF\0z", 4)});
  // An empty name is the key's default value.
  values.push_back({"", REG_SZ, std::string("default value\0", 14)});
  values.push_back({"back\\slash \"and quote\"", REG_SZ, std::string("C:\\\"x\"\\\0", 8)});
  // No terminator is stored here, and the value must come back as exactly 3 bytes without gaining
  // one.
  values.push_back({"no terminator", REG_SZ, "abc"});
  values.push_back({"line break", REG_SZ, std::string("a\r\nb\0", 5)});
  values.push_back({"inner zero", REG_SZ, std::string("a\0b\0", 4)});
  values.push_back({"empty", REG_SZ, ""});
  values.push_back({"short dword", REG_DWORD, "\x01\x02"});
  values.push_back({"dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4)});
  values.push_back({"binary", REG_BINARY, ""});
  // Bytes above 0x7F appear in both the name and the data.
  values.push_back({"ansi \xE9\xF1", REG_SZ, std::string("\xC0\xFF\x80\0", 4)});
  for (const auto& v : values)
    ASSERT_EQ(RegSetValueExA(h, v.name.c_str(), 0, v.type, (const BYTE*)v.data.data(),
                             (DWORD)v.data.size()),
              ERROR_SUCCESS)
        << v.name;
  RegCloseKey(h);
  // A snapshot of the text right after the writes, which every reload is compared against.
  std::string saved = emu::RegistryText();

  // The registry is reopened twice, so one reload that happens to match is not enough to pass.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(emu::OpenMachine(m.Dir)) << emu::MachineError();
    EXPECT_EQ(emu::RegistryText(), saved);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A \"quoted\" key]", 0, KEY_READ, &h),
              ERROR_SUCCESS);
    for (const auto& v : values) {
      char data[64];
      DWORD size = sizeof data, type = 12345;
      ASSERT_EQ(RegQueryValueExA(h, v.name.c_str(), nullptr, &type, (BYTE*)data, &size),
                ERROR_SUCCESS)
          << v.name;
      EXPECT_EQ(type, v.type) << v.name;
      EXPECT_EQ(std::string(data, size), v.data) << v.name;
    }
    RegCloseKey(h);
  }
}

TEST(Registry, MalformedLinesAreRefusedWithFileLineAndReason) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[HKEY_CURRENT_USER\\A]\r\n", "line 1: expected REGEDIT4 as the first line"},
      {"REGEDIT4\r\n\"X\"=\"1\"\r\n", "line 2: a value before any key line"},
      {"REGEDIT4\r\n[HKEY_NOWHERE\\A]\r\n", "line 2: \"HKEY_NOWHERE\\A\" is not under"},
      {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A\r\n", "line 2: a key line must end in ]"},
      {"REGEDIT4\r\n[-HKEY_CURRENT_USER\\A]\r\n", "line 2: key deletions"},
      {"REGEDIT4\r\n[]\r\n", "line 2: a key line names no key"},
      {"REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"X\"=\"open\r\n", "line 4: the text has no closing quote"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=\"a\"b\r\n", "line 3: text after the closing quote"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X=\"1\"\r\n", "line 3: expected = after the value name"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\r\n", "line 3: the value name has no closing quote"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=dword:123456789\r\n", "line 3: dword:"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=dword:\r\n", "line 3: dword:"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=hex(1g):00\r\n", "line 3: hex(N):"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=hex(123456789):00\r\n", "line 3: hex(N):"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=hex:0,1,zz\r\n", "line 3: hex data: a byte"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=hex:001\r\n", "line 3: hex data: bytes must be separated"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=hex:00,\r\n", "line 3: hex data: a comma with no byte"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=-\r\n", "line 3: value deletions"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=42\r\n", "line 3: the value is not"},
      {"REGEDIT4\r\n[HKEY_USERS\\A]\r\n\"X\"=hex:00,\\\r\n", "line 3: a value continues past the end"},
      {"REGEDIT4\r\nstray words\r\n", "line 2: expected a [key]"},
  };
  // Each case gets its own TestMachine, so one case's file cannot affect the next. Messages are
  // checked only as prefixes, which lets the reason go on past the quoted words.
  for (const auto& c : cases) {
    TestMachine m;
    // The file is written in binary mode so the \r\n pairs reach it unchanged.
    std::ofstream(m.Dir + "/registry.reg", std::ios::binary | std::ios::trunc) << c.text;
    EXPECT_FALSE(emu::OpenMachine(m.Dir)) << c.text;
    // Every message must begin with "registry.reg " followed by "line N: reason".
    EXPECT_EQ(emu::MachineError().rfind(std::string("registry.reg ") + c.error, 0), 0u)
        << emu::MachineError();
  }

  // Continued hex lines, blanks around the bytes, comments and the default
  // value are all taken.
  TestMachine m;
  // Exercises a comment line, a default value given with @, a typed hex(b) value with a blank
  // before its second byte, and a backslash that continues the value onto the next line.
  std::ofstream(m.Dir + "/registry.reg", std::ios::binary | std::ios::trunc)
      << "REGEDIT4\r\n; comment\r\n[HKEY_USERS\\A]\r\n@=\"d\"\r\n\"X\"=hex(b):01, 2,\\\r\n  ff\r\n";
  ASSERT_TRUE(emu::OpenMachine(m.Dir)) << emu::MachineError();
  // The bytes 01, 2 and ff give three bytes; a single-digit byte is taken here, even though "001"
  // is refused above.
  EXPECT_EQ(ReadText(HKEY_USERS, "A", "X"), "\x01\x02\xff");
  // A null name reads @, and its "d" comes back with a zero appended, making 2 bytes.
  EXPECT_EQ(ReadText(HKEY_USERS, "A", nullptr), std::string("d\0", 2));
}

}  // namespace
