// The host's start and end: loading the module, its language, its startup
// record; closing panels, ExitFAR and unloading.
#include <cstring>

#include "emuhost/core/host.h"
#include "emuhost/core/text_codec.h"

// Indexed by side, 0 left and 1 right, to name a panel in reports.
const char* const kSideNames[2] = {"left", "right"};

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  // Both separators count. With no separator the folder is ".": "C:\m\mod.dll" gives "C:\m", and
  // "mod.dll" gives ".".
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string CurrentFolder() {
  char buffer[MAX_PATH];
  DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  // GetCurrentDirectoryA returns 0 on failure and the size it needs when the buffer is too small,
  // so both cases fall back to the root of C:.
  if (length == 0 || length >= sizeof buffer) return "C:\\";
  return std::string(buffer, length);
}

}  // namespace

Host::~Host() {
  if (Running()) Exit();
}

std::string Host::Utf8(const std::string& oem) const { return OemToUtf8Text(oem); }

bool Host::Start(const std::string& modulePath, const std::string& language, std::string& error) {
  // File functions then take the OEM names the module passes, the same code page its texts use.
  SetFileApisToOEM();
  if (!LoadModule(modulePath, module_, error)) return false;
  // Each failure after the module is loaded unloads it again before Start returns false.
  if (!LoadLanguage(FolderOf(module_.path), language, language_, error)) {
    UnloadModule(module_);
    return false;
  }
  // A module without help files still runs; F1 then finds no topic.
  if (!LoadHelp(FolderOf(module_.path), language, help_)) help_ = HelpFile();
  // The >= leaves room for the terminator that is copied below.
  if (module_.path.size() >= sizeof startup_.ModuleName) {
    error = "module file name too long: " + module_.path;
    UnloadModule(module_);
    return false;
  }
  std::memset(&startup_, 0, sizeof startup_);
  startup_.StructSize = sizeof startup_;
  std::memcpy(startup_.ModuleName, module_.path.c_str(), module_.path.size() + 1);
  startup_.ModuleNumber = 0;
  startup_.RootKey = "Software\\Far\\Plugins";
  FillServices(startup_, this);

  for (Panel& panel : panels_) {
    panel = Panel();
    panel.dir = CurrentFolder();
    ReadFolder(panel, false);
  }
  // SetStartupInfo comes last, after the record's services are filled and both panels are read.
  module_.exports.SetStartupInfo(&startup_);
  front_.Report({"call", "SetStartupInfo"});
  return true;
}

void Host::Exit() {
  if (!Running()) return;
  for (Panel& panel : panels_) {
    // Plug-in panels are closed before ExitFAR and the unload, while the module is still loaded to
    // run ClosePlugin.
    if (!panel.IsPlugin()) continue;
    module_.exports.ClosePlugin(panel.plugin);
    front_.Report({"call", "ClosePlugin", kSideNames[SideOf(panel)]});
    panel.kind = PanelKind::File;
    panel.plugin = nullptr;
  }
  module_.exports.ExitFAR();
  front_.Report({"call", "ExitFAR"});
  UnloadModule(module_);
}

const char* Host::ServeGetMsg(int number) {
  if (number < 0 || number >= (int)language_.messages.size()) {
    front_.Problem("GetMsg: no message " + std::to_string(number) + " in the " + language_.name +
               " language file");
    // The returned pointer lives in language_ and stays valid while that file is kept; an unknown
    // number gives an empty text and a problem.
    return "";
  }
  return language_.messages[number].c_str();
}

void Host::ServeUnused(const std::vector<std::string>& fields) {
  std::vector<std::string> shown;
  for (const std::string& field : fields) shown.push_back(Utf8(field));
  front_.Report(shown);
}

std::optional<HelpPage> Host::ReadHelp(const std::string& topic) {
  // The help file's names are OEM, so a name from the front end is converted; an empty one uses
  // the last dialog's help topic, which is already OEM.
  std::string name = topic.empty() ? lastDialogHelp_ : Utf8ToOemText(topic);
  if (name.empty()) {
    front_.Problem("help: no dialog with a help topic was shown");
    return std::nullopt;
  }
  const HelpTopic* found = help_.Find(name);
  if (!found) {
    front_.Problem("help: no topic " + Utf8(name) + " in the module's help file");
    return std::nullopt;
  }
  HelpPage page;
  page.topic = Utf8(found->name);
  page.title = Utf8(found->title);
  for (const std::string& line : found->lines) {
    std::vector<HelpLink> links;
    std::string shown = ShownHelpLine(line, &links);
    std::vector<HelpSegment> pieces;
    size_t at = 0;
    for (const HelpLink& link : links) {
      if (link.start > at) pieces.push_back({Utf8(shown.substr(at, link.start - at)), ""});
      pieces.push_back({Utf8(shown.substr(link.start, link.length)), Utf8(link.topic)});
      at = link.start + link.length;
    }
    // For " see ~the keys~@Keys@." the pieces are " see ", "the keys" linking to Keys, and "."; an
    // empty line still gets one empty piece, so the page keeps one line per topic line.
    if (at < shown.size() || pieces.empty()) pieces.push_back({Utf8(shown.substr(at)), ""});
    page.lines.push_back(std::move(pieces));
  }
  return page;
}
