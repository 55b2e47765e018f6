// Sizes of the module's fixed text buffers. Every subsystem sizes its texts
// by these, so they sit at the bottom, where all of them may include them.
#pragma once

enum {
  kPathTextSize = 2048,    // paths, titles, navigation texts, the path list
  kShownNameSize = 260,    // a shown name (cFileName)
  kRealPathSize = 280,     // where an entry lies on disk (Strobj::RealPath)
};
