// farhost: loads the Recycle Bin module as the file manager does and drives
// it from a script, writing every panel and every service call to standard
// output.
//
//   farhost [--machine DIR] [--module FILE] [--lang NAME] --script FILE|-
//
// Exit status: 0 when the script ran without problems, 1 when it met any
// (reported on standard error and as "error" records), 2 when the host could
// not start: the script, the machine or the module could not be read.
#include <iostream>
#include <string>

#include "emuhost/core/host.h"
#include "emuhost/core/machine_setup.h"
#include "emuhost/core/module_loader.h"
#include "emuhost/script/script_front_end.h"
#include "emuhost/script/script_runner.h"

namespace {

struct Options {
  std::string machine, module, language = "English", script;
};

int Usage(const std::string& problem) {
  std::cerr << "farhost: " << problem << "\n"
            << "usage: farhost [--machine DIR] [--module FILE] [--lang English|Russian] "
               "--script FILE|-\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (i + 1 >= argc) return Usage("missing value after " + option);
    std::string value = argv[++i];
    if (option == "--machine") options.machine = value;
    else if (option == "--module") options.module = value;
    else if (option == "--lang") options.language = value;
    else if (option == "--script") options.script = value;
    else return Usage("unknown option " + option);
  }
  if (options.script.empty()) return Usage("no script given");
  if (options.module.empty()) options.module = ProgramDirectory() + "/" + DefaultModuleFileName();

  std::vector<ScriptLine> script;
  std::string error;
  if (!ReadScriptFile(options.script, script, error)) return Usage(error);
  if (!PrepareMachine(options.machine, error)) return Usage(error);

  Output output(std::cout, std::cerr);
  ScriptFrontEnd front(output);
  Host host(front);
  if (!host.Start(options.module, options.language, error)) {
    front.Problem(error);
    return 2;
  }
  return RunScript(host, front, script) == 0 ? 0 : 1;
}
