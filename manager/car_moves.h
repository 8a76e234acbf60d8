// Moving the selected cars of one car pane into the folder of the other.
#pragma once

#include <cstdint>
#include <string>

#include "manager/manager.h"

// Moves one file: copies source to target and deletes the source only after
// the copy succeeded. Two paths that reach one file are left alone (neither
// copied nor deleted). false when a copy was needed and failed.
bool moveOneFile(const std::string& sourcePath, const std::string& targetPath);
// Moves every file of the car from one folder into the other; the number of
// files that could not be copied (all of them when a folder is empty).
int moveCarFiles(const CarEntry& car, const std::string& fromFolder, const std::string& toFolder);
// The text appended to the report `message` when `failed` files could not be
// copied: ". " (or " " after a full stop) + count + " files could not be
// copied", or "" for 0.
std::string failedCopiesText(const std::string& message, int failed);
// folder + "\" + name.
std::string filePath(const std::string& folder, const std::string& name);

// Moves the selected cars of the source folder pane into the destination
// folder pane, after the overwrite, overflow, default-car and equal-folder
// guards (force lifts all but the last); reloads and redraws both panes and
// reports "<n> cars moved".
void moveCars(Manager& manager, std::uint8_t force);
// Moves the selected cars of a group or id-list pane from where they lie into
// the destination folder pane, skipping cars already there or not found;
// only the overflow guard applies (lifted by force).
void moveGroupCars(Manager& manager, std::uint8_t force);
