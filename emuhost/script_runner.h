// Runs a script against a started Host: one command per line (see README
// for the language). Returns the number of problems met: unknown or
// malformed commands, questions without a queued answer, answers left over.
#pragma once

#include <vector>

#include "emuhost/host.h"
#include "emuhost/script.h"

int RunScript(Host& host, const std::vector<ScriptLine>& script);
