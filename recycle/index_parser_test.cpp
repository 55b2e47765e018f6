/*
 * Checks RecordPath and ParseIndex on index bytes built in memory by IndexBytes, with an emulated
 * machine supplying the ANSI code page that UTF-16 paths convert to. RecordPathOf builds a
 * one-record index and reads the path of the record right after the header. The path cases settle
 * when an 800-byte record's UTF-16 path replaces the ANSI part and when the ANSI part is kept; the
 * file test covers the header, cut-off records and too small a record size.
 */
#include "recycle/index_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_bin.h"
#include "tests/test_machine.h"

namespace {

using testbin::IndexBytes;
using testbin::Record;

std::string RecordPathOf(const Record& r, int recordSize) {
  std::string bytes = IndexBytes({r}, recordSize);
  char out[260];
  // Skips the 20-byte header to reach the one record; out holds the 259 bytes RecordPath may write
  // plus the terminator.
  RecordPath(reinterpret_cast<const unsigned char*>(bytes.data()) + 20, recordSize, out);
  return out;
}

TEST(RecordPath, TakesTheLongUtf16PathWhereTheAnsiCodePageHoldsIt) {
  TestMachine machine(emu::MachineDesc("nt4"));  // 1252
  const std::u16string resume = u"C:\\Documents and Settings\\R\u00e9sum\u00e9.txt";
  // Length decides at the limit: "C:\" plus 257 characters is 260, one past 259, so the ANSI part
  // stays, while 256 make exactly 259 and are taken. A character the code page lacks, or one the
  // conversion swaps for another, does not convert back to the same UTF-16, so the ANSI part is
  // kept.
  struct Case {
    const char* what;
    Record record;
    int recordSize;
    std::string expected;
  } cases[] = {
      {"lossless UTF-16 replaces the short ANSI form",
       {"C:\\DOCUME~1\\RSUM~1.TXT", 1, 0, resume}, 800,
       "C:\\Documents and Settings\\R\xE9sum\xE9.txt"},
      {"characters the code page lacks keep the ANSI part",
       {"C:\\DOCUME~1\\ABC~1.TXT", 2, 0, u"C:\\Documents and Settings\\ABC\u65b0.txt"}, 800,
       "C:\\DOCUME~1\\ABC~1.TXT"},
      {"a gone record stays gone", {"", 3, 0, resume}, 800, ""},
      {"no UTF-16 path keeps the ANSI part", {"C:\\a.txt", 4, 0, u""}, 800, "C:\\a.txt"},
      {"a long path that does not fit 259 bytes keeps the ANSI part",
       {"C:\\SHORT~1.TXT", 5, 0, u"C:\\" + std::u16string(257, u'x')}, 800,
       "C:\\SHORT~1.TXT"},
      {"an ASCII UTF-16 path replaces the ANSI part",
       {"C:\\PROGRA~1\\a.txt", 8, 0, u"C:\\Program Files\\a.txt"}, 800,
       "C:\\Program Files\\a.txt"},
      {"an ASCII UTF-16 path of exactly 259 characters is taken",
       {"C:\\SHORT~1.TXT", 9, 0, u"C:\\" + std::u16string(256, u'y')}, 800,
       "C:\\" + std::string(256, 'y')},
      {"280-byte records have no UTF-16 part", {"C:\\b.txt", 6, 0, u""}, 280, "C:\\b.txt"},
      {"only 259 bytes of the ANSI part are taken", {std::string(260, 'p'), 7, 0, u""}, 280,
       std::string(259, 'p')},
      {"a look-alike put in for a character the code page lacks keeps the ANSI part",
       {"C:\\Docs\\Xmega.txt", 10, 0, u"C:\\Docs\\\u03a9mega.txt"}, 800, "C:\\Docs\\Xmega.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecordPathOf(c.record, c.recordSize), c.expected) << c.what;
}

// The whole file from memory: the header skipped, whole records only,
// gone records kept, and no record size below the short record.
TEST(ParseIndex, ReadsEveryWholeRecordOfTheBytes) {
  TestMachine machine(emu::MachineDesc("win98"));
  std::string bytes = IndexBytes({{"C:\\a.txt", 1, 0x0000000200000001ull},
                                  {"", 2, 5},
                                  {"C:\\c.doc", 3, 7}},
                                 280);
  std::vector<IndexRecord> records;
  auto parse = [&](size_t size, int recordSize) {
    return ParseIndex(reinterpret_cast<const unsigned char*>(bytes.data()), size, recordSize,
                      records);
  };
  ASSERT_TRUE(parse(bytes.size(), 280));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_STREQ(records[0].Path, "C:\\a.txt");
  EXPECT_EQ(records[0].Number, 1);
  // The time 0x0000000200000001 splits into low word 1 and high word 2, both read little-endian.
  EXPECT_EQ(records[0].DeleteTime.dwLowDateTime, 1u);
  EXPECT_EQ(records[0].DeleteTime.dwHighDateTime, 2u);
  EXPECT_STREQ(records[1].Path, "");
  EXPECT_EQ(records[2].Number, 3);

  // Three records make 20 + 3 × 280 = 860 bytes; 859 leaves 839 after the header, which holds two
  // whole records.
  ASSERT_TRUE(parse(bytes.size() - 1, 280));  // the last record cut short
  EXPECT_EQ(records.size(), 2u);
  ASSERT_TRUE(parse(20, 280));
  EXPECT_TRUE(records.empty());
  ASSERT_TRUE(parse(3, 280));  // not even a header
  EXPECT_TRUE(records.empty());
  // 100 is below the 280-byte short record, so the parse fails and records stays empty.
  EXPECT_FALSE(parse(bytes.size(), 100));
  EXPECT_TRUE(records.empty());
}

}  // namespace
