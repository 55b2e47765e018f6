// The panel's key commands: the keys it claims and what each one runs.
#pragma once

class RecycledPanel;

// 1 when the key is one of the panel's commands (it has then been carried
// out), 0 when the host is to give it its own meaning. Modifiers are
// compared whole: a command key with any other modifier goes back to the
// host.
int HandleKey(RecycledPanel& panel, int key, unsigned controlState);
