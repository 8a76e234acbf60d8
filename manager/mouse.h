// One poll of the mouse: selecting cars, dragging them onto the other pane,
// the wheel and the scroll bar, the pane headers and the source pane.
#pragma once

#include "manager/manager.h"

// Reads the mouse once (with the Shift and Ctrl of that reading), carries out
// the gestures of the car panes and the source pane, and keeps the readings as
// the previous poll's.
// A drop leaves actionDrop .. actionForcedGroupDrop in pendingAction.
void handleMouse(Manager& manager);
