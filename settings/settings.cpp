// The settings record and its registry key.
#include "settings/settings.h"

Settings Opt;
char SettingsKey[kSettingsKeySize];
