// farhost: loads the Recycle Bin module as the file manager does and drives
// it. On a terminal, without a script, it runs full screen: two panels, the
// key bar, menus and dialogs, driven by the keyboard. With a script it
// writes every panel and every service call to standard output.
//
//   farhost [--machine DIR] [--drive L=FOLDER]... [--module FILE] [--lang NAME]
//           [--open] [--script FILE|-]
//
// Exit status: 0 when the script ran without problems, 1 when it met any
// (reported on standard error and as "error" records), 2 when the host could
// not start: the script, the machine or the module could not be read.
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <iostream>
#include <string>

#include "emuhost/core/host.h"
#include "emuhost/core/machine_setup.h"
#include "emuhost/core/module_loader.h"
#include "emuhost/script/script_front_end.h"
#include "emuhost/script/script_runner.h"
#ifdef FARHOST_SCREEN
#include "emuhost/screen/screen_front_end.h"
#endif

namespace {

struct Options {
  std::string machine, module, language = "English", script;
  DriveMachine drives;
  bool open = false;
};

int Usage(const std::string& problem) {
  std::cerr << "farhost: " << problem << "\n"
            << "usage: farhost [--machine DIR] [--drive L=FOLDER]... [--platform 1|2] [--sid SID]\n"
               "               [--codepages ANSI,OEM] [--module FILE] [--lang English|Russian]\n"
               "               [--open] [--script FILE|-]\n";
  return 2;
}

bool ParseUnsigned(const std::string& text, unsigned& value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = (unsigned)std::stoul(text);
  return true;
}

std::string DriveMachineFolder(const std::string& given) {
  if (!given.empty()) return given;
  const char* home = getenv("HOME");
  if (home && *home) return std::string(home) + "/.farhost/machine";
  const char* temp = getenv("TMPDIR");
#ifdef _WIN32
  return std::string(temp && *temp ? temp : ".") + "/farhost-machine";
#else
  return std::string(temp && *temp ? temp : "/tmp") + "/farhost-machine-" + std::to_string(getuid());
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--open") {
      options.open = true;
      continue;
    }
    if (i + 1 >= argc) return Usage("missing value after " + option);
    std::string value = argv[++i];
    if (option == "--machine") options.machine = value;
    else if (option == "--module") options.module = value;
    else if (option == "--lang") options.language = value;
    else if (option == "--script") options.script = value;
    else if (option == "--drive") {
      if (value.size() < 3 || value[1] != '=' || !isalpha((unsigned char)value[0]))
        return Usage("expected --drive LETTER=FOLDER, not " + value);
      options.drives.drives.push_back({(char)toupper((unsigned char)value[0]), value.substr(2)});
    } else if (option == "--platform") {
      unsigned platform = 0;
      if (!ParseUnsigned(value, platform)) return Usage("expected a number after --platform");
      options.drives.platform = (int)platform;
    } else if (option == "--sid") {
      options.drives.sid = value;
    } else if (option == "--codepages") {
      size_t comma = value.find(',');
      if (comma == std::string::npos || !ParseUnsigned(value.substr(0, comma), options.drives.ansiCodePage) ||
          !ParseUnsigned(value.substr(comma + 1), options.drives.oemCodePage))
        return Usage("expected --codepages ANSI,OEM (1251,866 say), not " + value);
    } else {
      return Usage("unknown option " + option);
    }
  }
  bool interactive = options.script.empty();
  if (interactive && !(isatty(0) && isatty(1))) return Usage("no script given, and not on a terminal");
#ifndef FARHOST_SCREEN
  if (interactive) return Usage("no script given");
#endif
  if (options.module.empty()) options.module = ProgramDirectory() + "/" + DefaultModuleFileName();

  std::vector<ScriptLine> script;
  std::string error;
  if (!interactive && !ReadScriptFile(options.script, script, error)) return Usage(error);
  if (!options.drives.drives.empty()) {
    if (options.drives.ansiCodePage == 0 && options.language == "Russian") {
      options.drives.ansiCodePage = 1251;
      options.drives.oemCodePage = 866;
    }
    if (!PrepareDriveMachine(options.drives, DriveMachineFolder(options.machine), error)) return Usage(error);
  } else if (!PrepareMachine(options.machine, error)) {
    return Usage(error);
  }

#ifdef FARHOST_SCREEN
  if (interactive) {
    int status = 0;
    {
      ScreenFrontEnd front;
      Host host(front);
      if (!host.Start(options.module, options.language, error)) {
        status = 2;
      } else {
        if (options.open) {
          host.Open(OPEN_PLUGINSMENU, 0);
          host.Settle();
        }
        front.Run(host);
      }
    }
    if (status) std::cerr << "farhost: " << error << "\n";
    return status;
  }
#endif

  Output output(std::cout, std::cerr);
  ScriptFrontEnd front(output);
  Host host(front);
  if (!host.Start(options.module, options.language, error)) {
    front.Problem(error);
    return 2;
  }
  if (options.open) {
    host.Open(OPEN_PLUGINSMENU, 0);
    host.Settle();
  }
  return RunScript(host, front, script) == 0 ? 0 : 1;
}
