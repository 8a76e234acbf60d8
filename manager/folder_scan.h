// The folder scan of the game folder and the garages: which files belong to
// which car, and the car list a folder gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "manager/manager.h"

// Builds list `pane` from the car files of `folder` (ids from the file names),
// every car getting `location`. A missing folder gives an empty list.
void scanCarFolder(Manager& manager, int pane, const std::string& folder, int location);
// The id (lower case) that the folder scan gives to a file of this name, "" for
// a file that belongs to no car.
std::string carIdOfFile(std::string_view fileName);
// The ids of the cars whose files lie in the folder, each once, in listing order.
std::vector<std::string> carIdsInFolder(const std::string& folder);
// The names of the files in the folder that the scan gives to the car `id`, in
// listing order.
std::vector<std::string> carFilesInFolder(const std::string& folder, const std::string& id);
