/*
 * Tests fault injection: a fault names a call, a case-insensitive path fragment, how many matching
 * calls to skip, how many to fail (-1 for no limit) and the error to set. A stream fault's byte
 * budget shortens reads and writes, and reopening the machine drops every fault.
 */
#include <gtest/gtest.h>

#include "tests/test_machine.h"
#include "platform/win32.h"

namespace {

TEST(Faults, FailChosenCallsOnMatchingPaths) {
  TestMachine m;
  m.Folder('C', "RECYCLED");
  m.Folder('C', "Other");
  // Skips one matching call, then fails the next two.
  emu::InjectFault({emu::Call::FindFirstFile, "recycled", 1, 2, ERROR_GEN_FAILURE});
  WIN32_FIND_DATAA fd;
  auto found = [&](const char* p) {
    HANDLE h = FindFirstFileA(p, &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
  };
  // "Other" does not contain "recycled", so it is not counted against the skip.
  EXPECT_TRUE(found("C:\\Other"));     // does not match
  EXPECT_TRUE(found("C:\\RECYCLED"));  // skipped
  EXPECT_FALSE(found("C:\\RECYCLED"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_GEN_FAILURE);
  EXPECT_FALSE(found("C:\\RECYCLED"));
  // Both failures are used up, so the fault no longer fires.
  EXPECT_TRUE(found("C:\\RECYCLED"));  // used up

  // The key path matches case-insensitively, and -1 means every set-value call on it fails.
  emu::InjectFault({emu::Call::RegSetValue, "RecycledPanel", 0, -1, ERROR_ACCESS_DENIED});
  HKEY h;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\RecycledPanel", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(h, "A", 0, REG_SZ, (const BYTE*)"1", 2), ERROR_ACCESS_DENIED);
  RegCloseKey(h);

  emu::InjectFault({emu::Call::DeleteFile, "", 0, -1, ERROR_ACCESS_DENIED});
  // OpenMachine clears the faults, so the delete that would have been denied succeeds.
  emu::OpenMachine(m.Dir);  // clears every fault
  m.File('C', "x.txt");
  EXPECT_TRUE(DeleteFileA("C:\\x.txt"));
}

TEST(Faults, StreamsComeUpShort) {
  TestMachine m;
  // With no limit and a 30-byte budget, writes go through until 30 bytes in total have passed.
  emu::Fault fault{emu::Call::StreamWrite, "INFO2", 0, -1, ERROR_DISK_FULL};
  fault.shortBytes = 30;
  emu::InjectFault(fault);
  FILE* f = OpenFileStream("C:\\info2", "wb");
  ASSERT_NE(f, nullptr);
  char block[20] = {};
  EXPECT_EQ(fwrite(block, 1, sizeof block, f), 20u);
  // The second write gets only the 10 bytes left in the budget, and the stream's error flag is
  // set.
  EXPECT_EQ(fwrite(block, 1, sizeof block, f), 10u);  // the budget runs out
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DISK_FULL);
  EXPECT_TRUE(ferror(f));
  fclose(f);
  EXPECT_EQ(m.Read('C', "info2").size(), 30u);

  emu::ClearFaults();
  m.File('C', "data", std::string(100, 'd'));
  fault = {emu::Call::StreamRead, "data", 0, -1, ERROR_GEN_FAILURE};
  fault.shortBytes = 40;
  emu::InjectFault(fault);
  f = OpenFileStream("C:\\DATA", "rb");
  ASSERT_NE(f, nullptr);
  char buf[100];
  // The read budget caps one fread of 100 bytes at 40.
  EXPECT_EQ(fread(buf, 1, sizeof buf, f), 40u);
  fclose(f);

  emu::ClearFaults();
  EXPECT_EQ(OpenFileStream("C:\\missing", "rb"), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  f = OpenFileStream("C:\\data", "r+b");
  ASSERT_NE(f, nullptr);
  fseek(f, 10, SEEK_SET);
  fputs("XY", f);
  fclose(f);
  // "r+b" writes over bytes 10 and 11 without truncating the file.
  EXPECT_EQ(m.Read('C', "data").substr(8, 6), "ddXYdd");
}

}  // namespace
