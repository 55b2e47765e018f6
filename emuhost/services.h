// The startup record whose services reach the running Host.
#pragma once

#include "farapi/far_plugin.h"

class Host;

// Every service pointer of `info` set to a function that forwards to `host`.
void FillServices(PluginStartupInfo& info, Host* host);
