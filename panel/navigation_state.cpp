// The navigation state and the start directory.
#include "panel/navigation_state.h"

NavigationState Nav;
char StartDir[kPathTextSize];

void EmptyNavigation() {
  Nav.RealDir[0] = '\0';
  Nav.ShownDir[0] = '\0';
  Nav.TopRealDir[0] = '\0';
  Nav.TopShownDir[0] = '\0';
  Nav.TopDeleteTime.dwLowDateTime = 0;
  Nav.TopDeleteTime.dwHighDateTime = 0;
}
