// Filling a car pane: the game folder, a garage, a group or a repository.
#pragma once

#include "manager/manager.h"

constexpr const char* gameFolderTitle = "Stunts";

// Fills car list and pane state `pane` (0 or 1) from the game folder (kind 0),
// garage `index` (kind 1), group `index` (kind 2) or repository `index`
// (kind 255 or -1; from its cached list file, fetched as the update mode
// says), then reads the authors, clears every selection and sorts by
// manager.sortById. An index outside its table, or a repository without a
// list file, leaves the pane as it was. More than 300 cars: the first 300 are
// kept and messageLine says so, with the count of all. Draws nothing but a list fetch's messages.
void loadPane(Manager& manager, int pane, int kind, int index);
