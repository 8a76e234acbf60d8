// Car lists made from a comma-separated id text: groups and repositories that
// publish plain id lists.
#pragma once

#include <string_view>

#include "manager/manager.h"

constexpr const char* unknownCarName = "Unknown car";

// Fills list `pane` with one record per 4-character piece of idText, each
// looked up in the game folder, then the garages in order; a car no folder
// holds is "Unknown car" at notFoundLocation with no files. At most 300.
void loadIdList(Manager& manager, int pane, std::string_view idText);
