// make_machine DIR NAME    writes a fresh machine of the catalogue into DIR:
//                          its description, an empty C: and the profile list
// make_machine --wine NAME prints the Windows version and the locale of the
//                          machine's Wine prefix ("win98 en_US")
// make_machine --names     prints the catalogue's names and titles
//
// The scenario runner makes its throw-away machines with this, on both
// sides: natively the machine folder, under Wine the prefix's settings and
// its registry (imported from the machine's registry.reg).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/emu/catalogue.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make_machine DIR NAME | --wine NAME | --names\n"
               "machines: %s\n",
               emu::MachineNames().c_str());
  return 2;
}

const emu::CatalogueEntry* Named(const char* name) {
  const emu::CatalogueEntry* e = emu::FindMachine(name);
  if (!e)
    std::fprintf(stderr, "make_machine: no machine named %s (known: %s)\n", name,
                 emu::MachineNames().c_str());
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--names") == 0) {
    for (const auto& e : emu::Catalogue())
      std::printf("%-8s %s%s\n", e.name.c_str(), e.title.c_str(),
                  e.wineVersion.empty() ? " (no Wine prefix)" : "");
    return 0;
  }
  if (argc != 3) return Usage();
  if (std::strcmp(argv[1], "--wine") == 0) {
    const emu::CatalogueEntry* e = Named(argv[2]);
    if (!e) return 2;
    if (e->wineVersion.empty()) {
      std::fprintf(stderr, "make_machine: %s has no Wine prefix\n", argv[2]);
      return 1;
    }
    std::printf("%s %s\n", e->wineVersion.c_str(), e->wineLocale.c_str());
    return 0;
  }
  if (argv[1][0] == '-') return Usage();
  const emu::CatalogueEntry* e = Named(argv[2]);
  if (!e) return 2;
  if (!emu::MakeMachine(argv[1], *e)) {
    std::fprintf(stderr, "make_machine: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
