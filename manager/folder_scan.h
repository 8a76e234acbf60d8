// Filling a car pane: loadPane's frame, the folder scan of the game folder and
// the garages, and the display name from a car's resource file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "manager/manager.h"

constexpr const char* gameFolderTitle = "Stunts";

// The note for a list of more cars than it can hold: "Only the first 300 of "
// the count of all of them " cars are listed".
std::string tooManyCarsMessage(int totalCars);

// Fills car list and pane state `pane` (0 or 1) from the game folder (kind 0),
// garage `index` (kind 1), group `index` (kind 2) or repository `index`
// (kind 255 or -1; from its cached list file, fetched as the update mode
// says), then reads the authors, clears every selection and sorts by
// manager.sortById. An index outside its table, or a repository without a
// list file, leaves the pane as it was. More than 300 cars: the first 300 are
// kept and messageLine says so, with the count of all. Draws nothing but a list fetch's messages.
void loadPane(Manager& manager, int pane, int kind, int index);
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
// The text of resource "gnam" (the first resource when none of the first 8
// names is "gnam") of the resource file at path; "" when it cannot be read or
// the 40 bytes read hold no zero byte.
std::string readCarName(std::string_view path);
