#include "recycle/code_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/test_machine.h"

namespace {

// The text the system's own calls give for one UTF-16 character: its ANSI
// form when it converts without loss and back to itself, else "".
std::string SystemExact(WCHAR c) {
  char converted[8] = {};
  BOOL lossy = FALSE;
  int n = WideCharToMultiByte(CP_ACP, 0, &c, 1, converted, sizeof(converted), nullptr, &lossy);
  if (n <= 0 || lossy || std::memchr(converted, '\0', static_cast<size_t>(n))) return "";
  WCHAR back[4] = {};
  if (MultiByteToWideChar(CP_ACP, 0, converted, n, back, 4) != 1 || back[0] != c) return "";
  return std::string(converted, static_cast<size_t>(n));
}

struct Pages {
  UINT ansi, oem;
};

// The conversions agree with the system's for every character of each
// machine's code pages, the tables made anew when the code pages change
// (one process, several machines in turn), double-byte pages included.
TEST(ModuleCodePages, ConversionsAgreeWithTheSystemForEveryCharacter) {
  for (Pages pages : {Pages{1252, 437}, Pages{1251, 866}, Pages{1250, 852}, Pages{1253, 737},
                      Pages{1252, 850}, Pages{932, 932}}) {
    emu::MachineSpec desc = emu::MachineDesc("win98");
    desc.ansiCodePage = pages.ansi;
    desc.oemCodePage = pages.oem;
    TestMachine machine(desc);
    SCOPED_TRACE(pages.ansi);

    // ANSI to OEM: every byte, in a text of all of them at once.
    std::string all;
    for (int c = 1; c < 0x100; ++c)
      if (pages.ansi != 932) all.push_back(static_cast<char>(c));
    all += "a\xe9";
    std::vector<char> expected(all.size() * 2 + 2, '\0');
    CharToOemA(all.c_str(), expected.data());
    char shown[600];
    ASSERT_TRUE(ToOemText(all.c_str(), shown, sizeof(shown)));
    EXPECT_STREQ(shown, expected.data());

    for (unsigned c = 1; c < 0x10000; ++c) {
      const WCHAR w = static_cast<WCHAR>(c);
      char out[8];
      const bool converted = WideToAnsiExact(&w, 1, out, sizeof(out));
      const std::string system = SystemExact(w);
      ASSERT_EQ(converted, !system.empty()) << std::hex << c;
      if (converted) {
        ASSERT_EQ(std::string(out), system) << std::hex << c;
      }
    }
  }
}

// A text converts whole or not at all, and never past the buffer.
TEST(ModuleCodePages, WideTextConvertsWholeOrNotAtAll) {
  TestMachine machine(emu::MachineDesc("win98"));  // 1252
  const std::u16string good = u"C:\\Docs\\R\u00e9sum\u00e9.doc";
  char out[64];
  ASSERT_TRUE(WideToAnsiExact(reinterpret_cast<const WCHAR*>(good.data()),
                              static_cast<int>(good.size()), out, sizeof(out)));
  EXPECT_STREQ(out, "C:\\Docs\\R\xe9sum\xe9.doc");

  const std::u16string omega = u"C:\\\u03a9mega.txt";  // no omega in 1252
  EXPECT_FALSE(WideToAnsiExact(reinterpret_cast<const WCHAR*>(omega.data()),
                               static_cast<int>(omega.size()), out, sizeof(out)));
  EXPECT_STREQ(out, "");

  char small[8];
  EXPECT_FALSE(WideToAnsiExact(reinterpret_cast<const WCHAR*>(good.data()),
                               static_cast<int>(good.size()), small, sizeof(small)));
  EXPECT_FALSE(ToOemText("C:\\Docs\\R\xe9sum\xe9.doc", small, sizeof(small)));
  EXPECT_STREQ(small, "");
}

}  // namespace
