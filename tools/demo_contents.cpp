// What the demo machines hold: the items their users deleted, in the order
// they deleted them, and the ordinary files they kept.
#include "tools/demo_machine.h"

#include "platform/emu/catalogue.h"

namespace demo {
namespace {

using A = Afterwards;

// File lists of folder deletions, relative to the folder. MakeItem makes each file under the
// deleted folder and sizes it from its name's length.
const std::vector<std::string> kWebsite = {
    R"(index.html)",        R"(contact.html)",          R"(css\style.css)",
    R"(images\logo.gif)",   R"(images\banner.jpg)",     R"(drafts\old\index-v1.html)",
    R"(drafts\notes.txt)"};
const std::vector<std::string> kBrowserSetup = {
    R"(ie5setup.exe)", R"(en\iecif.cab)", R"(en\ie_1.cab)", R"(en\ie_2.cab)"};
const std::vector<std::string> kHoliday = {
    R"(Strand.jpg)", R"(Hotel Zimmer.jpg)", R"(Tag 2\Hafen.jpg)", R"(Tag 2\Markt.jpg)"};

// Joined to the documents folder, these give a long path: 82 + 63 characters after "C:\My
// Documents" (15) is 160, and after the XP user's 43-character documents path it is 188. Both stay
// under MAX_PATH, which MakeItem checks.
const char kLongFolder[] =
    R"(\Archive\2002\Correspondence\Insurance and Banking\Statements of the first quarter)";
const char kLongName[] = R"(\Account statement January 2002 (scanned copy, second page).pdf)";

// The deletions of one user whose documents live in `docs` and whose desktop
// is `desk`; `day` shifts the calendar so that two users differ.
std::vector<Deletion> DocumentLife(const std::string& docs, const std::string& desk,
                                   const std::string& temp, int month) {
  // Nineteen deletions on rising days 3 to 17 of `month`, so the list runs in deletion order. It
  // has the kinds of entries the bin checks look for: two shortcuts at 9:00:00 on day 5 and three
  // pictures at one time on day 6, which were deleted together; report.txt deleted twice, on days
  // 4 and 14; names outside ASCII; one purged, one restored and one stored-file-lost entry; and
  // two folders, given as size 0 with a file list.
  return {
      {{docs + R"(\Résumé.doc)", {2003, month, 3, 8, 14, 22}, 24576}},
      {{docs + R"(\Übersicht.xls)", {2003, month, 3, 8, 15, 40}, 41210}},
      {{docs + R"(\report.txt)", {2003, month, 4, 17, 2, 9}, 3120}},
      {{desk + R"(\Shortcut to Notepad.lnk)", {2003, month, 5, 9, 0, 0}, 356}},
      {{desk + R"(\Connect to the Internet.LNK)", {2003, month, 5, 9, 0, 0}, 412}},
      {{docs + R"(\Pictures\IMG_0012.JPG)", {2003, month, 6, 20, 31, 5}, 182044}},
      {{docs + R"(\Pictures\IMG_0013.JPG)", {2003, month, 6, 20, 31, 5}, 176390}},
      {{docs + R"(\Pictures\IMG_0014.JPG)", {2003, month, 6, 20, 31, 5}, 191208}},
      {{docs + R"(\Meeting notes.doc)", {2003, month, 7, 11, 45, 0}, 19456}, A::Purged},
      {{docs + R"(\Projects\Website)", {2003, month, 8, 14, 3, 51}, 0, kWebsite}},
      {{temp + R"(\restore-me.txt)", {2003, month, 9, 10, 10, 10}, 1500}, A::Restored},
      {{docs + R"(\Café menu.txt)", {2003, month, 10, 12, 30, 0}, 2210}},
      {{docs + kLongFolder + kLongName, {2003, month, 11, 16, 20, 44}, 88000}},
      {{docs + R"(\lost.txt)", {2003, month, 12, 7, 59, 59}, 800}, A::StoredFileLost},
      {{docs + R"(\report.txt)", {2003, month, 14, 18, 40, 2}, 17420}},
      {{docs + R"(\Downloads\IE 5.5 SP2 Full)", {2003, month, 15, 21, 5, 0}, 0, kBrowserSetup}},
      {{docs + R"(\Downloads\setup[1].exe)", {2003, month, 15, 21, 5, 0}, 120000}},
      {{docs + R"(\Naïve drawing.bmp)", {2003, month, 16, 13, 13, 13}, 65078}},
      {{temp + R"(\~DF1A2B.tmp)", {2003, month, 17, 6, 0, 1}, 16384}},
  };
}

// Five deletions on D:, the two songs at one time. On the XP machine they go to the shared
// D:\RECYCLED, where the tests expect 5 records.
std::vector<Deletion> SecondDrive() {
  return {
      {{R"(D:\Music\Favourites\01 - Morning.mp3)", {2003, 4, 2, 19, 0, 0}, 301000}},
      {{R"(D:\Music\Favourites\02 - Evening.mp3)", {2003, 4, 2, 19, 0, 0}, 287500}},
      {{R"(D:\Backup\old-backup.zip)", {2003, 4, 20, 22, 15, 30}, 512000}},
      {{R"(D:\Data\Zürich trip.doc)", {2003, 4, 21, 8, 0, 12}, 30720}},
      {{R"(D:\Data\Urlaub 2002)", {2003, 4, 22, 9, 30, 0}, 0, kHoliday}},
  };
}

// Made by Build but never recycled. The E: entries go onto the plans' CD drive.
std::vector<Item> KeptFiles(const std::string& docs) {
  return {
      {R"(C:\Temp\notes.txt)", {2003, 5, 1, 9, 0, 0}, 900},
      {R"(C:\Temp\todo.txt)", {2003, 5, 1, 9, 5, 0}, 420},
      {R"(C:\Temp\Old Photos\beach.jpg)", {2003, 5, 1, 9, 10, 0}, 140000},
      {docs + R"(\Letter to the bank.doc)", {2003, 5, 2, 10, 0, 0}, 22528},
      {R"(D:\Data\budget.xls)", {2003, 5, 3, 11, 0, 0}, 18944},
      {R"(E:\SETUP.EXE)", {2001, 6, 1, 12, 0, 0}, 64000},
      {R"(E:\README.TXT)", {2001, 6, 1, 12, 0, 0}, 2048},
  };
}

// `a` arrives by value, so the copy is extended and returned with its entries first, keeping the
// C: deletions before the D: ones.
std::vector<Deletion> Joined(std::vector<Deletion> a, const std::vector<Deletion>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

Plan Windows98Plan() {
  Plan plan;
  plan.desc = emu::MachineDesc("win98");
  auto& s = plan.desc;
  // These replace the catalogue's drives with two fixed drives and one CD drive.
  s.drives = {{'C', DRIVE_FIXED, "drives/C"},
              {'D', DRIVE_FIXED, "drives/D"},
              {'E', DRIVE_CDROM, "drives/E"}};
  const std::string docs = R"(C:\My Documents)";
  // The only user, with empty SID and profile, deletes the document life on C: and then the
  // second-drive items.
  plan.users.push_back({"", "", Joined(DocumentLife(docs, R"(C:\WINDOWS\Desktop)", R"(C:\Temp)", 3),
                                       SecondDrive())});
  plan.keptFiles = KeptFiles(docs);
  // An orphan in C:'s shared recycle folder, the one every Windows 98 item goes to.
  plan.orphans = {R"(C:\RECYCLED\Dc999.tmp)"};
  return plan;
}

Plan WindowsXpPlan() {
  Plan plan;
  plan.desc = emu::MachineDesc("winxp");
  auto& s = plan.desc;
  // The demo's own users, with their own profiles.
  s.userSid = "S-1-5-21-1708537768-746137067-1417001333-1003";
  // C: is NTFS; D: is FAT and keeps the shared RECYCLED folder.
  s.drives = {{'C', DRIVE_FIXED, "drives/C"},
              {'D', DRIVE_FIXED, "drives/D"},
              {'E', DRIVE_CDROM, "drives/E"}};
  const std::string anna = R"(C:\Documents and Settings\Anna)";
  const std::string ben = R"(C:\Documents and Settings\Ben)";
  // The first user's SID equals the description's, so Build's first open, made without a SID,
  // already runs as this user.
  plan.users.push_back({s.userSid, "Anna",
                        Joined(DocumentLife(anna + R"(\My Documents)", anna + R"(\Desktop)",
                                            R"(C:\Temp)", 3),
                               SecondDrive())});
  // The second user's four deletions, the count the XP test expects in that user's RECYCLER
  // folder. The photo folder and savegame.dat share one deletion time.
  plan.users.push_back({"S-1-5-21-1708537768-746137067-1417001333-1004", "Ben",
                        {{{ben + R"(\Desktop\Übungen.doc)", {2003, 4, 1, 15, 0, 0}, 14336}},
                         {{ben + R"(\My Documents\Fotos)", {2003, 4, 3, 18, 22, 0}, 0, kHoliday}},
                         {{ben + R"(\My Documents\Spiele\savegame.dat)", {2003, 4, 3, 18, 22, 0}, 4000}},
                         {{ben + R"(\Desktop\Einkaufsliste.txt)", {2003, 4, 28, 7, 30, 0}, 310}}}});
  plan.keptFiles = KeptFiles(anna + R"(\My Documents)");
  // The orphan goes into the first user's RECYCLER folder.
  plan.orphans = {R"(C:\RECYCLER\)" + s.userSid + R"(\Dc999.tmp)"};
  return plan;
}

// An unknown name returns false and leaves `plan` untouched.
bool DemoPlan(const std::string& name, Plan& plan) {
  if (name == "win98")
    plan = Windows98Plan();
  else if (name == "winxp")
    plan = WindowsXpPlan();
  else
    return false;
  return true;
}

}  // namespace demo
