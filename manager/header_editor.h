// The modal two-line editor over a car pane's header: the name and the folder
// or URL of what the pane shows.
#pragma once

#include "manager/manager.h"
#include "platform/platform.h"

constexpr int headerTextLimit = 100;  // a line grows to at most this many characters
constexpr Argb32 headerFolderColour = 0xFF969696;

// Edits the pane's entry in a key loop of its own until Esc (nothing stored)
// or Enter (names, folder or URL stored into the settings, and line 0 into the
// pane's title); then repaints the pane and the source pane. left, top and
// right are the pane's rectangle, bottom its header's lower edge (top + 40).
void editPaneHeader(Manager& manager, int pane, int left, int top, int right, int bottom);
