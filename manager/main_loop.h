// The program's life: the start-up steps, the main-loop pass and the keys it
// reacts to.
#pragma once

#include <string>

#include "manager/manager.h"

constexpr const char* welcomeText =
    "Welcome to Wrenbay 1.2\\nRight-click selects cars; drag them with the left button onto the other pane"
    "\\nDel deletes, Enter opens the command line, Esc saves and quits";

// Start-up: folders, settings, game folder and garage, the screen (1024 x 768
// when the configured size cannot be opened), both panes, the welcome text,
// the first frame and the automatic list update. false after a start-up
// message screen (exit status 1).
bool startManager(Manager& manager);
// One pass: wait for input (the platform's event wait), sleep 1 ms, clear
// pendingAction, the mouse, at most one key, then the pending action.
void mainLoopPass(Manager& manager);
// Acts on one key text from pollKey; keys without a handler are ignored.
void dispatchKey(Manager& manager, const std::string& key);
// Start-up and passes until Esc, the close button or a confirmed Ctrl+Q;
// returns the exit status (1 after a start-up failure, else 0).
int runManager(Manager& manager);
