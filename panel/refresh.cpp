// Refreshing the panel on host events.
#include "panel/refresh.h"

#include <cstdint>
#include <cstring>

#include "host/far_services.h"
#include "recycle/folder_table.h"
#include "panel/listing.h"

namespace {

void* Param(intptr_t value) { return reinterpret_cast<void*>(value); }

}  // namespace

int HandlePanelEvent(RecycledPanel& panel, int event) {
  if (event == FE_CHANGEVIEWMODE) {
    PanelInfo info;
    std::memset(&info, 0, sizeof(info));
    PanelControl(&panel, FCTL_GETPANELINFO, &info);
    if (info.ViewMode == 6 || info.ViewMode == 7) {
      BuildListing(panel);
      PanelControl(&panel, FCTL_UPDATEPANEL, Param(1));
      PanelControl(&panel, FCTL_REDRAWPANEL, Param(0));
    }
  } else if (event == FE_REDRAW) {
    // One lookup per folder, stopping at the first change; the host is
    // redrawing already, so only an update is asked for.
    for (int i = 0; i < Folders.Count; ++i) {
      if (!Folders.Paths || !Folders.Stamps || !Folders.Paths[i] || !Folders.Stamps[i])
        continue;
      const FILETIME seen = *Folders.Stamps[i];
      if (panel.IndexChanged(Folders.Paths[i], Folders.Stamps[i])) {
        // A listing that cannot be made now (no memory) is made at the next
        // redraw: the change stays unseen until then.
        try {
          BuildListing(panel);
        } catch (...) {
          *Folders.Stamps[i] = seen;
          throw;
        }
        PanelControl(&panel, FCTL_UPDATEPANEL, Param(1));
        break;
      }
    }
  }
  return 0;
}
