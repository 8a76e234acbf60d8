// Carries out the action that the mouse or a key requested during a pass.
#pragma once

#include <string>

#include "manager/manager.h"

// Runs the operation that pendingAction names (drops, Delete, Ctrl+A, Ctrl+D);
// actionNone, actionForcedGroupDrop and unknown values do nothing.
void dispatchPendingAction(Manager& manager);
// The Ctrl+D question for what the pane shows ("Confirm deletion of garage
// ...?"); "" for the game folder or an entry that does not exist.
std::string deleteEntryQuestion(const Manager& manager, int pane);
