/*
 * Checks the stored-name helpers against worked cases on an emulated machine: how far AddBackslash
 * may write, the naming rule and size limit of BuildStoredName, the code page used for the
 * record's part of the name, and the second, extension-less try of FindStoredItem. Where bounds
 * matter, buffers are painted with '#' first, so a byte written at or past the stated size shows
 * as a changed guard byte. Each test builds its TestMachine before calling the helpers, since the
 * OEM conversion reads that machine's code pages.
 */
#include "recycle/stored_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/test_machine.h"

namespace {

TEST(AddBackslash, AppendsOnlyWhenMissingAndNeverPastTheBuffer) {
  struct Case {
    const char* in;
    size_t size;
    bool ok;
    const char* out;
  } cases[] = {
      {"C:\\RECYCLED", 32, true, "C:\\RECYCLED\\"},
      {"D:\\RECYCLED\\", 32, true, "D:\\RECYCLED\\"},
      {"", 32, true, "\\"},
      {"abc", 5, true, "abc\\"},   // exactly fits
      {"abcd", 5, false, "abcd"},  // no room: unchanged
  };
  for (const Case& c : cases) {
    char buf[64];
    std::memset(buf, '#', sizeof(buf));
    std::strcpy(buf, c.in);
    EXPECT_EQ(AddBackslash(buf, c.size), c.ok) << c.in;
    EXPECT_STREQ(buf, c.out) << c.in;
    // buf has 64 bytes but AddBackslash is told only c.size; for "abc" with size 5 it writes at 3
    // and 4, so buf[5] must still be '#'.
    EXPECT_EQ(buf[c.size], '#') << "written past the buffer for " << c.in;
  }
}

// Each case traces the rule: "E:\x.tar.gz" with -4 gives "de-4.gz" (drive lowered, minus kept,
// only the last dot counts); INT32_MIN prints through unsigned negation; a UNC path has no drive
// letter, so "d9.b"; the dot in "dir.d" is outside the last component, so no extension.
TEST(BuildStoredName, FollowsTheNamingRule) {
  TestMachine machine(emu::MachineDesc("win98"));
  struct Case {
    const char* folder;
    const char* path;
    int32_t number;
    bool withExtension;
    const char* out;
  } cases[] = {
      {"C:\\RECYCLED", "C:\\Work\\Report.Doc", 7, true, "C:\\RECYCLED\\dc7.Doc"},
      {"D:\\RECYCLED\\", "C:\\a\\b.txt", 12, true, "D:\\RECYCLED\\dc12.txt"},
      {"C:\\RECYCLED", "C:\\Temp\\Old", 3, true, "C:\\RECYCLED\\dc3"},
      {"C:\\RECYCLED", "", 5, true, "C:\\RECYCLED\\d5"},
      {"C:\\RECYCLED", "E:\\x.tar.gz", -4, true, "C:\\RECYCLED\\de-4.gz"},
      {"C:\\RECYCLED", "c:\\y.z", INT32_MIN, true, "C:\\RECYCLED\\dc-2147483648.z"},
      {"C:\\RECYCLED", "C:\\y", 2147483647, true, "C:\\RECYCLED\\dc2147483647"},
      {"C:\\RECYCLED", "C:\\y", 0, true, "C:\\RECYCLED\\dc0"},
      {"C:\\RECYCLED", "\\\\server\\share\\a.b", 9, true, "C:\\RECYCLED\\d9.b"},
      {"C:\\RECYCLED", "C:\\dir.d\\file", 1, true, "C:\\RECYCLED\\dc1"},
      {"C:\\RECYCLED", "C:\\IE 5.5 SP2 Full", 12, true, "C:\\RECYCLED\\dc12.5 SP2 Full"},
      {"C:\\RECYCLED", "C:\\IE 5.5 SP2 Full", 12, false, "C:\\RECYCLED\\dc12"},
  };
  for (const Case& c : cases) {
    char out[280];
    // fileApisAnsi true copies the record's part unchanged, so these cases test the naming rule
    // without any conversion.
    ASSERT_TRUE(BuildStoredName(c.folder, c.path, c.number, c.withExtension, true,
                                out, sizeof(out)))
        << c.path;
    EXPECT_STREQ(out, c.out) << c.path;
  }
}

TEST(BuildStoredName, RefusesANameThatDoesNotFit) {
  TestMachine machine(emu::MachineDesc("win98"));
  std::string path = "C:\\x." + std::string(250, 'e');
  char out[280];
  std::memset(out, '#', sizeof(out));
  // 33 + "\dc1." + 250: more than 279 bytes.
  std::string folder = "C:\\RECYCLED\\" + std::string(21, 'f');
  // The 34-byte prefix fits, but "dc1" plus the 251-byte extension and its terminator needs 255 of
  // the 236 bytes left, so the call fails and blanks out[0]; out[270] shows nothing went past the
  // size given.
  EXPECT_FALSE(BuildStoredName(folder.c_str(), path.c_str(), 1, true, true, out, 270));
  EXPECT_STREQ(out, "");
  EXPECT_EQ(out[270], '#');
}

TEST(BuildStoredName, WritesTheRecordsPartInTheCodePageOfTheFileCalls) {
  TestMachine machine(emu::MachineDesc("win98"));  // 1252 / 437
  char out[280];
  // e acute is 0xE9 in 1252 and 0x82 in 437.
  ASSERT_TRUE(BuildStoredName("C:\\RECYCLED", "C:\\R\xE9sum\xE9.tx\xE9", 3, true,
                              false, out, sizeof(out)));
  // With OEM file calls and a non-ASCII extension the suffix is converted; the path's other
  // accented letters never reach the name.
  EXPECT_STREQ(out, "C:\\RECYCLED\\dc3.tx\x82");
  ASSERT_TRUE(BuildStoredName("C:\\RECYCLED", "C:\\R\xE9sum\xE9.tx\xE9", 3, true,
                              true, out, sizeof(out)));
  EXPECT_STREQ(out, "C:\\RECYCLED\\dc3.tx\xE9");
}

TEST(FindStoredItem, FindsAnItemStoredWithoutTheExtensionWhenItHoldsABlank) {
  TestMachine machine(emu::MachineDesc("nt4"));
  machine.Folder('C', "RECYCLED/Dc12");            // "IE 5.5 SP2 Full", a folder
  machine.File('C', "RECYCLED/Dc13.exe", "x");
  machine.File('C', "RECYCLED/Dc14", "x");
  WIN32_FIND_DATAA found;
  char name[280];

  // ".5 SP2 Full" holds a blank, so after "dc12.5 SP2 Full" is not found the bare "dc12" is tried
  // and finds the folder; the name returned is the one built, in lower case.
  ASSERT_TRUE(FindStoredItem("C:\\RECYCLED", "C:\\Desktop\\IE 5.5 SP2 Full", 12, true,
                             &found, name, sizeof(name)));
  EXPECT_STREQ(name, "C:\\RECYCLED\\dc12");
  EXPECT_TRUE(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);

  // The extension is ".exe", with no blank, so the first try finds it.
  ASSERT_TRUE(FindStoredItem("C:\\RECYCLED", "C:\\Setup 2[1].0.exe", 13, true, &found,
                             name, sizeof(name)));
  EXPECT_STREQ(name, "C:\\RECYCLED\\dc13.exe");

  // Without a blank in the extension only the described name counts.
  EXPECT_FALSE(FindStoredItem("C:\\RECYCLED", "C:\\x.bin", 14, true, &found, name,
                              sizeof(name)));
  // A name never acts as a pattern.
  EXPECT_FALSE(FindStoredItem("C:\\RECYCLED", "C:\\x.*", 13, true, &found, name,
                              sizeof(name)));
}

}  // namespace
