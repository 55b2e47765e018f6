// The rules Windows defines for the calls the module and the restoring,
// putting and emptying commands rely on: paths, the order and the patterns of
// a directory scan, moves and copies within and across drives and onto
// existing names, code pages, registry enumeration. Built natively against
// the emulation and, for Windows, into windows_rules.exe, which the Wine
// stage runs in the prefixes, so the emulation cannot drift from Windows.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/windows_place.h"

namespace {

using P = WindowsPlace;

// GetCurrentDirectoryA returns the length without the NUL on success, and that count sizes the
// string.
std::string CurrentDir() {
  char buf[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  return std::string(buf, n);
}

// --- paths ------------------------------------------------------------------

TEST(WindowsPaths, NamesAreFoundWithoutRegardToCaseAndFormOfThePath) {
  // The names below are the same entries under other spellings.
  WINDOWS_PLACE(place, "win98");
  ASSERT_TRUE(P::File(P::C("RECYCLED\\Dc12.txt"), "x"));
  ASSERT_TRUE(P::File(P::C("RECYCLED\\INFO2"), "i"));
  // Other letter case, forward slashes, a trailing dot, "x\\.." through a folder that does not
  // exist, ".." above the root staying at the root, and a trailing backslash on a folder: each
  // still finds the entry.
  for (const std::string& name :
       {P::C("RECYCLED\\dc12.txt"), std::string("c:\\rbrules\\recycled\\DC12.TXT"),
        std::string("C:/RbRules/Recycled/Dc12.txt"), P::C("RECYCLED\\info2"),
        P::C("RECYCLED\\INFO2."), P::C("RECYCLED\\x\\..\\.\\info2"),
        std::string("C:\\..\\..\\RbRules\\RECYCLED\\INFO2"), P::C("RECYCLED\\")})
    EXPECT_TRUE(P::Exists(name)) << name;
  // A missing last part gives FILE_NOT_FOUND, while a missing folder on the way gives
  // PATH_NOT_FOUND. A reserved character such as '<' gives INVALID_NAME. For the unknown drive, no
  // error code is checked.
  EXPECT_FALSE(P::Exists(P::C("RECYCLED\\dc13.txt")));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(P::Exists(P::C("NOPE\\dc12.txt")));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(P::Exists(P::C("a<b")));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_NAME);
  EXPECT_FALSE(P::Exists("Q:\\x"));
}

TEST(WindowsPaths, RelativePathsFollowTheCurrentDirectory) {
  WINDOWS_PLACE(place, "win98");
  ASSERT_TRUE(P::File(P::C("Work\\Sub\\a.txt")));
  // From here, a bare relative name starts in Work. A leading backslash starts at the current
  // drive's root, and "C:Sub" starts in C:'s current folder.
  ASSERT_TRUE(SetCurrentDirectoryA(P::C("work").c_str()));
  EXPECT_TRUE(P::Exists("sub\\A.TXT"));
  EXPECT_TRUE(P::Exists(".\\Sub\\..\\Sub\\a.txt"));
  EXPECT_TRUE(P::Exists("\\RbRules\\Work\\Sub\\a.txt"));
  EXPECT_TRUE(P::Exists("C:Sub\\a.txt"));
}

TEST(WindowsPaths, TheCurrentDirectoryKeepsTheTextAsGivenMadeAbsolute) {
  WINDOWS_PLACE(place, "win98");
  ASSERT_TRUE(CreateDirectoryA(P::C("RECYCLED").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(P::C("RECYCLED\\Dc5").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(P::C("RECYCLED\\Dc5\\Sub").c_str(), nullptr));
  ASSERT_TRUE(P::File(P::C("RECYCLED\\INFO2")));
  // A fresh place starts at the root of C:.
  EXPECT_EQ(CurrentDir(), "C:\\");
  // The letter case as given, the drive letter's too, not as on disk;
  // separators, "." and "..", trailing backslashes and relative forms
  // normalised.
  struct {
    const char* set;
    const char* get;
  } cases[] = {
      {"C:\\RbRules\\RECYCLED\\dc5", "C:\\RbRules\\RECYCLED\\dc5"},
      {"c:\\rbrules\\recycled\\DC5\\", "c:\\rbrules\\recycled\\DC5"},
      {"c:/RbRules/Recycled/./x/../dc5/", "c:\\RbRules\\Recycled\\dc5"},
      {"SUB", "c:\\RbRules\\Recycled\\dc5\\SUB"},
      {"..\\..", "c:\\RbRules\\Recycled"},
      {"\\RbRules\\recycled\\Dc5", "c:\\RbRules\\recycled\\Dc5"},
      {"C:\\", "C:\\"},
      {"C:\\RbRules\\RECYCLED", "C:\\RbRules\\RECYCLED"},
  };
  // Each case starts from the one before it. "SUB" lands under dc5, and "..\\.." from dc5\\SUB
  // goes back to Recycled. The rooted "\\RbRules..." takes its drive, "c:", as last typed.
  for (const auto& c : cases) {
    EXPECT_TRUE(SetCurrentDirectoryA(c.set)) << c.set;
    EXPECT_EQ(CurrentDir(), c.get) << c.set;
  }

  // Failures keep the current directory.
  EXPECT_FALSE(SetCurrentDirectoryA(P::C("RECYCLED\\nothing").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SetCurrentDirectoryA("INFO2"));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIRECTORY);
  EXPECT_FALSE(SetCurrentDirectoryA("Q:\\"));
  EXPECT_EQ(CurrentDir(), "C:\\RbRules\\RECYCLED");

  // A small buffer: the size needed, NUL included, and nothing written.
  char small[5] = "zzzz";
  // "C:\\RbRules\\RECYCLED" is 19 characters. Buffers of 5 and 19 get the 20 needed with the NUL,
  // and 20 bytes get the text and 19.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), 20u);
  EXPECT_STREQ(small, "zzzz");
  char oneShort[19];
  EXPECT_EQ(GetCurrentDirectoryA(sizeof oneShort, oneShort), 20u);
  char fits[20];
  EXPECT_EQ(GetCurrentDirectoryA(sizeof fits, fits), 19u);
  EXPECT_STREQ(fits, "C:\\RbRules\\RECYCLED");
}

// --- directory scans --------------------------------------------------------

std::vector<std::string> Scan(const std::string& pattern) {
  // Names come in the order the scan returns them, and an empty list means the first call failed.
  // A scan must end with ERROR_NO_MORE_FILES, so one cut short by another error fails the test.
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.push_back(fd.cFileName);
  while (FindNextFileA(h, &fd));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
  FindClose(h);
  return names;
}

// A set, for cases where only the names matter and not their order.
std::set<std::string> Names(const std::string& pattern) {
  const auto names = Scan(pattern);
  return {names.begin(), names.end()};
}

TEST(WindowsFind, PatternsFollowWindowsRules) {
  WINDOWS_PLACE(place, "win98");
  for (const char* n : {"RECYCLED\\Dc1.txt", "RECYCLED\\dc2", "RECYCLED\\INFO2",
                        "RECYCLED\\desktop.ini", "RECYCLED\\a.b.c"})
    ASSERT_TRUE(P::File(P::C(n)));
  ASSERT_TRUE(CreateDirectoryA(P::C("RECYCLED\\Dd3").c_str(), nullptr));
  using S = std::set<std::string>;
  struct Case {
    const char* pattern;
    S expected;
  } cases[] = {
      {"RECYCLED\\*.*", {".", "..", "Dc1.txt", "dc2", "INFO2", "desktop.ini", "a.b.c", "Dd3"}},
      {"RECYCLED\\*", {".", "..", "Dc1.txt", "dc2", "INFO2", "desktop.ini", "a.b.c", "Dd3"}},
      {"RECYCLED\\d*.*", {"Dc1.txt", "dc2", "desktop.ini", "Dd3"}},
      {"recycled\\D*", {"Dc1.txt", "dc2", "desktop.ini", "Dd3"}},
      {"RECYCLED\\*.TXT", {"Dc1.txt"}},
      {"RECYCLED\\d?2", {"dc2"}},
      {"RECYCLED\\dc?.*", {"Dc1.txt", "dc2"}},
      {"RECYCLED\\*.b.*", {"a.b.c"}},
      {"RECYCLED\\x*", {}},
      {"RECYCLED\\info2", {"INFO2"}},
      {"RECYCLED\\DD3", {"Dd3"}},
      {"recycled", {"RECYCLED"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(P::C(c.pattern)), c.expected) << c.pattern;
  // "*." takes the names without an extension; Wine takes every name.
  if (!P::UnderWine()) {
    // "." and ".." have no extension here, so they are kept.
    EXPECT_EQ(Names(P::C("RECYCLED\\*.")), (S{".", "..", "dc2", "INFO2", "Dd3"}));
  }
}

// Entries come sorted by their upper-case names, "." and ".." first: "[" to
// "`" sort after the letters, and so do capitals outside ASCII after signs
// that lie between them and their small letters.
TEST(WindowsFind, EntriesComeInTheOrderOfTheirUpperCaseNames) {
  WINDOWS_PLACE(place, "win98");  // file calls in code page 1252
  // Each name is compared as its upper-case form. 'B' (0x42) is below '[' (0x5B), so the letters
  // come first. é is compared as É (0xC9), which is below × (0xD7), though é itself (0xE9) is
  // above it. The folder Mid sorts among the files.
  for (const char* n : {"beta", "_under", "Alpha", "[x", "^caret", "zeta", "`tick", "{brace",
                        "9", "]y", "\xD7", "\xE9"})
    ASSERT_TRUE(P::File(P::C(std::string("o\\") + n))) << n;
  ASSERT_TRUE(CreateDirectoryA(P::C("o\\Mid").c_str(), nullptr));
  EXPECT_EQ(Scan(P::C("o\\*.*")),
            (std::vector<std::string>{".", "..", "9", "Alpha", "beta", "Mid", "zeta", "[x", "]y",
                                      "^caret", "_under", "`tick", "{brace", "\xE9", "\xD7"}));
}

// A path ending in a separator finds nothing, even where it names a folder;
// the calls that change or make folders take such a path.
TEST(WindowsFind, APathEndingInASeparatorFindsNothing) {
  WINDOWS_PLACE(place, "win98");
  ASSERT_TRUE(P::File(P::C("o\\zeta\\a.txt")));
  WIN32_FIND_DATAA fd;
  for (const std::string& path : {P::C("o\\"), P::C("o\\zeta\\"), P::C("o\\zeta/"), P::C()}) {
    // Cleared first, so an error left over from an earlier call cannot pass the check.
    SetLastError(0);
    EXPECT_EQ(FindFirstFileA(path.c_str(), &fd), INVALID_HANDLE_VALUE) << path;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND) << path;
  }
  // Without the separator, the folder itself is found, under its bare name, with the directory
  // attribute.
  HANDLE h = FindFirstFileA(P::C("o\\zeta").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "zeta");
  EXPECT_EQ(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, (DWORD)FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
  // The same trailing separator that made FindFirstFileA fail above is taken by these two calls.
  EXPECT_TRUE(SetCurrentDirectoryA(P::C("o\\zeta\\").c_str()));
  EXPECT_TRUE(CreateDirectoryA(P::C("o\\new\\").c_str(), nullptr));
  EXPECT_TRUE(P::Exists(P::C("o\\new")));
}

TEST(WindowsFind, MissingEntriesAndFoldersFail) {
  WINDOWS_PLACE(place, "win98");
  ASSERT_TRUE(CreateDirectoryA(P::C("RECYCLED").c_str(), nullptr));
  WIN32_FIND_DATAA fd;
  // RECYCLED exists but is empty, so a name or pattern matching nothing gives FILE_NOT_FOUND. A
  // missing folder gives PATH_NOT_FOUND.
  EXPECT_EQ(FindFirstFileA(P::C("RECYCLED\\INFO2").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA(P::C("RECYCLED\\x*").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA(P::C("NOPE\\*.*").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA("Q:\\*.*", &fd), INVALID_HANDLE_VALUE);
}

// --- moves, copies, removals ------------------------------------------------

void FileAndFolderAcrossDrives() {
  // A plain function, so that it can run once per machine; a failed ASSERT returns only from here.
  ASSERT_TRUE(P::File(P::C("Work\\a.txt"), "alpha"));
  ASSERT_TRUE(P::File(P::C("Work\\Sub\\b.txt"), "beta"));
  WIN32_FIND_DATAA before, after;
  HANDLE h = FindFirstFileA(P::C("Work\\a.txt").c_str(), &before);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FindClose(h);

  // The source is spelled in another case. The move across drives keeps the content, and the last
  // write time is checked at the end.
  EXPECT_TRUE(MoveFileA(P::C("work\\A.TXT").c_str(), P::D("a.txt").c_str()));
  EXPECT_EQ(P::Read(P::D("a.txt")), "alpha");
  EXPECT_FALSE(P::Exists(P::C("Work\\a.txt")));
  h = FindFirstFileA(P::D("a.txt").c_str(), &after);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FindClose(h);
  EXPECT_EQ(CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime), 0);

  // A folder stays on its drive: MoveFileA would copy it as a file, which is
  // a denied access. Wine now and then says the devices differ instead.
  if (P::DrivesOnTwoDevices()) {
    // Checked only when the two drives lie on different devices. The failed move leaves the whole
    // source tree in place and nothing on D:.
    EXPECT_FALSE(MoveFileA(P::C("Work").c_str(), P::D("Work").c_str()));
    const DWORD error = GetLastError();
    if (!P::UnderWine() || error != ERROR_NOT_SAME_DEVICE) {
      EXPECT_EQ(error, (DWORD)ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(P::Read(P::C("Work\\Sub\\b.txt")), "beta");
    EXPECT_FALSE(P::Exists(P::D("Work")));
  }
  // Within one drive, a folder move succeeds and takes its contents along.
  EXPECT_TRUE(MoveFileA(P::C("Work").c_str(), P::C("Moved").c_str()));
  EXPECT_EQ(P::Read(P::C("moved\\sub\\B.TXT")), "beta");
}

TEST(WindowsFiles, AFileMovesAcrossDrivesAFolderDoesNot) {
  // Machines that Here() rejects are skipped. SCOPED_TRACE names the machine in any failure.
  for (const char* machine : {"win98", "winxp"}) {
    SCOPED_TRACE(machine);
    WindowsPlace place(machine);
    if (place.Here()) FileAndFolderAcrossDrives();
  }
}

TEST(WindowsFiles, MovesOntoExistingOrMissingNamesFail) {
  WINDOWS_PLACE(place, "win98");
  ASSERT_TRUE(P::File(P::C("Other.txt"), "o"));
  ASSERT_TRUE(P::File(P::C("Dir\\b.txt"), "b"));
  ASSERT_TRUE(P::File(P::D("d.txt"), "d"));
  ASSERT_TRUE(CreateDirectoryA(P::C("Dir2").c_str(), nullptr));
  struct Case {
    std::string from, to;
    DWORD error;
  } cases[] = {
      {P::C("Other.txt"), P::C("Dir\\B.TXT"), ERROR_ALREADY_EXISTS},
      {P::C("Other.txt"), P::D("D.TXT"), ERROR_ALREADY_EXISTS},
      {P::C("Other.txt"), P::C("dir2"), ERROR_ALREADY_EXISTS},
      {P::C("Dir"), P::C("DIR2"), ERROR_ALREADY_EXISTS},
      {P::C("None.txt"), P::C("x.txt"), ERROR_FILE_NOT_FOUND},
      {P::C("Other.txt"), P::C("NoFolder\\x.txt"), ERROR_PATH_NOT_FOUND},
      {P::C("Other.txt"), P::D("NoFolder\\x.txt"), ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(MoveFileA(c.from.c_str(), c.to.c_str())) << c.from << " -> " << c.to;
    EXPECT_EQ(GetLastError(), c.error) << c.from << " -> " << c.to;
  }
  // The failed moves leave every file's content as it was.
  EXPECT_EQ(P::Read(P::C("Dir\\b.txt")), "b");
  EXPECT_EQ(P::Read(P::D("d.txt")), "d");
  EXPECT_EQ(P::Read(P::C("Other.txt")), "o");
  // A change of case only renames; Wine keeps the old name.
  EXPECT_TRUE(MoveFileA(P::C("Other.txt").c_str(), P::C("OTHER.TXT").c_str()));
  if (!P::UnderWine()) {
    EXPECT_EQ(Scan(P::C("other.txt")), std::vector<std::string>{"OTHER.TXT"});
  }
}

TEST(WindowsFiles, CopiesWithinAndAcrossDrives) {
  WINDOWS_PLACE(place, "win98");
  ASSERT_TRUE(P::File(P::C("a.txt"), "new"));
  ASSERT_TRUE(P::File(P::C("b.txt"), "old"));
  ASSERT_TRUE(P::File(P::D("b.txt"), "old"));
  // With TRUE, an existing target, even in other case, refuses the copy and keeps its content.
  // With FALSE, it is overwritten. This holds within a drive and across drives.
  for (const std::string& to : {P::C("B.TXT"), P::D("B.TXT")}) {
    EXPECT_FALSE(CopyFileA(P::C("a.txt").c_str(), to.c_str(), TRUE)) << to;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS) << to;
    EXPECT_EQ(P::Read(to), "old");
    EXPECT_TRUE(CopyFileA(P::C("a.txt").c_str(), to.c_str(), FALSE)) << to;
    EXPECT_EQ(P::Read(to), "new");
  }
  // A copy leaves its source in place.
  EXPECT_TRUE(CopyFileA(P::C("a.txt").c_str(), P::D("c.txt").c_str(), TRUE));
  EXPECT_EQ(P::Read(P::D("c.txt")), "new");
  EXPECT_EQ(P::Read(P::C("a.txt")), "new");
  EXPECT_FALSE(CopyFileA(P::C("none.txt").c_str(), P::D("x.txt").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(CopyFileA(P::C("a.txt").c_str(), P::D("No\\x.txt").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST(WindowsFiles, DeletionsAndFolders) {
  WINDOWS_PLACE(place, "win98");
  ASSERT_TRUE(P::File(P::C("ro.txt"), "r"));
  ASSERT_TRUE(P::File(P::C("a.txt"), "a"));
  // The attribute is set through another case of the name. While it is set, DeleteFileA is denied;
  // clearing it lets the delete through.
  ASSERT_TRUE(SetFileAttributesA(P::C("RO.TXT").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA(P::C("ro.txt").c_str()) & FILE_ATTRIBUTE_READONLY,
            (DWORD)FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(DeleteFileA(P::C("ro.txt").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  ASSERT_TRUE(SetFileAttributesA(P::C("RO.TXT").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA(P::C("ro.txt").c_str()));
  EXPECT_FALSE(DeleteFileA(P::C("ro.txt").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

  EXPECT_TRUE(CreateDirectoryA(P::C("Dir").c_str(), nullptr));
  // An existing folder under another case gives ALREADY_EXISTS, and a missing parent gives
  // PATH_NOT_FOUND.
  EXPECT_FALSE(CreateDirectoryA(P::C("DIR").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryA(P::C("No\\Dir").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(CopyFileA(P::C("a.txt").c_str(), P::C("dir\\a.txt").c_str(), TRUE));
  // DeleteFileA does not remove a folder. RemoveDirectoryA refuses one that still holds a file
  // until that file is gone.
  EXPECT_FALSE(DeleteFileA(P::C("dir").c_str()));
  EXPECT_FALSE(RemoveDirectoryA(P::C("dir").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIR_NOT_EMPTY);
  EXPECT_TRUE(DeleteFileA(P::C("DIR\\A.TXT").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(P::C("dir").c_str()));
  EXPECT_FALSE(P::Exists(P::C("Dir")));
}

// --- code pages -------------------------------------------------------------

std::string FirstName(const std::string& pattern) {
  const auto names = Scan(pattern);
  return names.empty() ? "<none>" : names.front();
}

TEST(WindowsCodePages, FileCallsSpeakTheModesCodePage) {
  WINDOWS_PLACE(place, "win98");
  ASSERT_TRUE(AreFileApisANSI());
  ASSERT_TRUE(P::File(P::C("R\xE9sum\xE9.txt"), "s"));  // "Résumé.txt" in 1252
  EXPECT_EQ(FirstName(P::C("R*")), "R\xE9sum\xE9.txt");
  SetFileApisToOEM();
  EXPECT_FALSE(AreFileApisANSI());
  // The same name in code page 437: é is 0x82, É 0x90.
  EXPECT_EQ(FirstName(P::C("R*")), "R\x82sum\x82.txt");
  // Upper case in OEM bytes finds the same file, so case folding follows the OEM page in this
  // mode.
  EXPECT_TRUE(P::Exists(P::C("R\x82SUM\x90.TXT")));
  // The folder is made and entered with OEM bytes. After the switch to ANSI, the same current
  // folder is reported in ANSI bytes.
  ASSERT_TRUE(CreateDirectoryA(P::C("\x80" "a").c_str(), nullptr));  // "Ça"
  ASSERT_TRUE(SetCurrentDirectoryA(P::C("\x80" "a").c_str()));
  EXPECT_EQ(CurrentDir(), P::C("\x80" "a"));
  SetFileApisToANSI();
  EXPECT_EQ(CurrentDir(), P::C("\xC7" "a"));
}

TEST(WindowsCodePages, CyrillicPages) {
  WINDOWS_PLACE(place, "win98ru");
  EXPECT_EQ(GetACP(), 1251u);
  EXPECT_EQ(GetOEMCP(), 866u);
  char text[] = "\xCF\xF0\xE8\xE2\xE5\xF2";  // "Привет" in 1251
  // Source and target are one buffer; these pages keep the byte count.
  ASSERT_TRUE(CharToOemA(text, text));      // in place
  EXPECT_STREQ(text, "\x8F\xE0\xA8\xA2\xA5\xE2");
  ASSERT_TRUE(OemToCharA(text, text));
  EXPECT_STREQ(text, "\xCF\xF0\xE8\xE2\xE5\xF2");
  // The file is made under the ANSI name, then found by its OEM spelling.
  ASSERT_TRUE(P::File(P::C(std::string(text) + ".txt")));
  SetFileApisToOEM();
  EXPECT_TRUE(P::Exists(P::C("\x8F\xE0\xA8\xA2\xA5\xE2.txt")));
  EXPECT_TRUE(P::Exists(P::C("\x8F\x90\x88\x82\x85\x92.TXT")));  // upper case
}

TEST(WindowsCodePages, WideConversionsFollowWindowsConventions) {
  WINDOWS_PLACE(place, "win98");
  WCHAR wide[16];
  // -1: the NUL is converted and counted; 0 output size: a size query.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "R\xE9s", -1, nullptr, 0), 4);
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "R\xE9s", -1, wide, 16), 4);
  EXPECT_EQ(wide[1], 0xE9);
  EXPECT_EQ(wide[3], 0);
  // With an explicit length of 3, no NUL is converted.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "R\xE9s", 3, wide, 16), 3);
  // 4 units are needed and 2 are given, so nothing is returned.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "R\xE9s", -1, wide, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9", 2, wide, 16), 1);
  EXPECT_EQ(wide[0], 0xE9);
  EXPECT_EQ(MultiByteToWideChar(1251, 0, "\xCF", 1, wide, 16), 1);
  EXPECT_EQ(wide[0], 0x41F);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "\x82\xA0", 2, wide, 16), 1);  // あ
  EXPECT_EQ(wide[0], 0x3042);

  char out[16];
  BOOL lossy = TRUE;
  const WCHAR resume[] = {'R', 0xE9, 0};
  // R, é and the NUL make 3 bytes. é exists in the ANSI page, so no default is used.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, resume, -1, nullptr, 0, nullptr, &lossy), 3);
  EXPECT_FALSE(lossy);
  EXPECT_EQ(WideCharToMultiByte(CP_OEMCP, 0, resume, -1, out, 16, nullptr, &lossy), 3);
  EXPECT_STREQ(out, "R\x82");
  const WCHAR be[] = {0x411, 'x', 0};  // Б: 1252 has no stand-in for it
  // Б gets the caller's default '#', and the flag reports it.
  EXPECT_EQ(WideCharToMultiByte(1252, 0, be, -1, out, 16, "#", &lossy), 3);
  EXPECT_TRUE(lossy);
  EXPECT_STREQ(out, "#x");
  const WCHAR kana[] = {0x3042, 0};
  // The one character takes two bytes, plus the NUL, making 3.
  EXPECT_EQ(WideCharToMultiByte(932, 0, kana, -1, out, 16, nullptr, &lossy), 3);
  EXPECT_FALSE(lossy);
  EXPECT_STREQ(out, "\x82\xA0");
  const WCHAR omega[] = {0x3A9, 'x', 0};
  // Ω takes two UTF-8 bytes and 'x' one. The length of 2 leaves out the NUL, so 3 in all.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, omega, 2, out, 16, nullptr, nullptr), 3);
  // UTF-8 takes no "default used" flag; Wine ignores it.
  if (!P::UnderWine()) {
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, omega, 2, out, 16, nullptr, &lossy), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  }
  // 3 bytes are needed and 2 are given.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, resume, -1, out, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}

// Characters the OEM page lacks get their best-fit stand-in; without one
// they become '?'.
TEST(WindowsCodePages, CharToOemTakesTheBestFit) {
  struct Case {
    const char* machine;
    const char* from;  // ANSI text
    const char* oemText;
  };
  // Each case opens its own machine, and machines that Here() rejects are skipped.
  const Case cases[] = {
      {"win98", "\xD3", "O"},            // Ó
      {"win98", "\xD0", "D"},            // Ð
      {"win98", "\xD7", "x"},            // ×
      {"win98", "\x99", "T"},            // ™
      {"win98", "\x80", "?"},            // € has none
      {"win98", "\x95", "\x07"},         // • is the glyph of 0x07 in 437
      {"win98", "A\xD3\xE9", "AO\x82"},  // é is in 437
      {"win98ru", "\xAB", "<"},          // «
      {"win98ru", "\xBB", ">"},          // »
      {"win98ru", "\x96", "-"},          // –
      {"win98ru", "\x84", "\""},         // „
      {"win98ru", "\x88", "?"},          // € has none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    WindowsPlace place(c.machine);
    if (!place.Here()) continue;
    char text[16];
    std::strcpy(text, c.from);
    ASSERT_TRUE(CharToOemA(text, text));
    EXPECT_STREQ(text, c.oemText);
  }
}

TEST(WindowsCodePages, WideToCodePageTakesTheBestFit) {
  WINDOWS_PLACE(place, "win98");
  struct Case {
    UINT page;
    DWORD flags;
    std::u16string text;
    const char* want;
    bool usedDefault;
  };
  const DWORD noBestFit = 0x400;  // WC_NO_BEST_FIT_CHARS
  const Case cases[] = {
      {CP_OEMCP, 0, u"\u00D3", "O", false},
      {CP_ACP, 0, u"\u0100b", "Ab", false},            // Ā
      {CP_OEMCP, 0, u"\u00D3\u20AC", "O?", true},      // € has none in 437
      {CP_ACP, 0, u"\u03A9\u0411", "O?", true},        // Ω; nor Б in 1252
      {CP_OEMCP, noBestFit, u"\u00D3", "?", true},
      {1251, 0, u"\u00C0\u0411", "A\xC1", false},      // À, Б
      {866, 0, u"\u00AB\u0411", "<\x81", false},       // «, Б
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    char out[16] = {};
    // Preset to the opposite of the expected value, so the check shows that the call wrote the
    // flag.
    BOOL used = !c.usedDefault;
    const int n = WideCharToMultiByte(c.page, c.flags, (LPCWSTR)c.text.c_str(),
                                      (int)c.text.size(), out, sizeof out - 1, nullptr, &used);
    EXPECT_EQ(n, (int)std::strlen(c.want));
    EXPECT_STREQ(out, c.want);
    EXPECT_EQ(used != FALSE, c.usedDefault);
  }
}

// --- registry ---------------------------------------------------------------

TEST(WindowsRegistry, SubkeysEnumerateSortedByName) {
  WINDOWS_PLACE(place, "win98");
  const char* list = "Software\\RbRules\\List";
  // Created out of the expected order, and one name in lower case.
  for (const char* sid : {"S-1-5-21-9-1000", "S-1-5-18", "s-1-5-19", "S-1-5-21-1-500"}) {
    HKEY h;
    std::string key = std::string(list) + "\\" + sid;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(h);
  }
  auto enumerate = [&] {
    std::vector<std::string> names;
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, list, 0, KEY_ENUMERATE_SUB_KEYS, &h) != ERROR_SUCCESS)
      return names;
    char name[256];
    // A 4-byte buffer is too small for any of these names, and the index just past the last name
    // ends the list.
    for (DWORD i = 0; RegEnumKeyA(h, i, name, 255) == ERROR_SUCCESS; ++i) names.push_back(name);
    char tiny[4];
    EXPECT_EQ(RegEnumKeyA(h, 0, tiny, sizeof tiny), ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKeyA(h, (DWORD)names.size(), name, 255), ERROR_NO_MORE_ITEMS);
    RegCloseKey(h);
    return names;
  };
  // Sorted by upper-cased name, not in the order of creation.
  EXPECT_EQ(enumerate(),
            (std::vector<std::string>{"S-1-5-18", "s-1-5-19", "S-1-5-21-1-500", "S-1-5-21-9-1000"}));
  HKEY h;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, list, 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
  // The lower-case key is deleted through its upper-case name. The second spelling then finds
  // nothing.
  EXPECT_EQ(RegDeleteKeyA(h, "S-1-5-19"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(h, "s-1-5-19"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(h);
  EXPECT_EQ(enumerate(), (std::vector<std::string>{"S-1-5-18", "S-1-5-21-1-500", "S-1-5-21-9-1000"}));
  // Children go before their parents. The results are not checked, since this only clears the keys
  // away.
  for (const char* sid : {"S-1-5-18", "S-1-5-21-1-500", "S-1-5-21-9-1000"})
    RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(list) + "\\" + sid).c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, list);
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\RbRules");
}

TEST(WindowsTimes, ConvertInUtc) {
  // Fields in SYSTEMTIME order: year, month, day of week (not read), day, hour, minute, second,
  // milliseconds. 2001-09-09 01:46:40.500 UTC is 10^9 seconds after 1970.
  SYSTEMTIME st{2001, 9, 0, 9, 1, 46, 40, 500};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  uint64_t ticks = ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
  EXPECT_EQ(ticks, (1000000000ULL + 11644473600ULL) * 10000000ULL + 5000000ULL);
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wYear, 2001);
  EXPECT_EQ(back.wMonth, 9);
  EXPECT_EQ(back.wDay, 9);
  EXPECT_EQ(back.wDayOfWeek, 0);  // a Sunday
  EXPECT_EQ(back.wHour, 1);
  EXPECT_EQ(back.wMilliseconds, 500);
  FILETIME zero{0, 0};
  ASSERT_TRUE(FileTimeToSystemTime(&zero, &back));
  EXPECT_EQ(back.wYear, 1601);
  EXPECT_EQ(back.wDayOfWeek, 1);
  FILETIME bad{0, 0x80000000u};
  EXPECT_FALSE(FileTimeToSystemTime(&bad, &back));
  // There is no February 30, so ft keeps the 2001 time for the comparisons below.
  SYSTEMTIME feb30{2001, 2, 0, 30, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&feb30, &ft));
  EXPECT_EQ(CompareFileTime(&zero, &ft), -1);
  EXPECT_EQ(CompareFileTime(&ft, &zero), 1);
  EXPECT_EQ(CompareFileTime(&ft, &ft), 0);
}

}  // namespace
