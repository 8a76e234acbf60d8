// Carries out the action that the mouse or a key requested during a pass.
#pragma once

#include "manager/manager.h"

// Runs the operation that pendingAction names (drops, Delete, Ctrl+A, Ctrl+D);
// actionNone, actionForcedGroupDrop and unknown values do nothing.
void dispatchPendingAction(Manager& manager);
