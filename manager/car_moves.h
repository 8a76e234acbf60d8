// Moving the selected cars of one car pane into the folder of the other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manager/manager.h"

// One car of an operation and the folders its files move between.
struct CarMove {
    const CarEntry* car = nullptr;
    std::string fromFolder;
    std::string toFolder;
};
// What the moves of one operation gave.
struct MoveReport {
    int carsMoved = 0;   // cars whose every file reached the destination and left the source
    int notCopied = 0;   // files that stayed where they were
    int notDeleted = 0;  // files copied whose source could not be deleted
};
// Moves the files of every car in one batch of the platform's moveFiles. A car
// without a folder on either side, or two of whose file names differ only in
// letter case (they would land on one file), moves none of its files: they
// all count as not copied.
MoveReport moveCarFiles(const std::vector<CarMove>& cars);
// The report's failures appended to `message`: ". N files could not be copied"
// and ". N files could not be deleted" (" " instead of ". " after a full stop),
// "" when there are none.
std::string moveFailuresText(const std::string& message, const MoveReport& report);
// folder + "\" + name.
std::string filePath(const std::string& folder, const std::string& name);

// Moves the selected cars of the source folder pane into the destination
// folder pane, after the overwrite, overflow, default-car and equal-folder
// guards (force lifts all but the last); reloads and redraws both panes and
// reports "<n> cars moved" (the cars whose every file moved) and the files that
// could not be copied or deleted.
void moveCars(Manager& manager, std::uint8_t force);
// Moves the selected cars of a group or id-list pane from where they lie into
// the destination folder pane, skipping cars already there (or met before in
// the list) or not found; only the overflow guard applies (lifted by force).
void moveGroupCars(Manager& manager, std::uint8_t force);
