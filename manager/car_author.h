// Car author files (CAR<id>.CCF): reading the author line and writing it back
// while keeping every other line.
#pragma once

#include <string>

#include "manager/manager.h"

// The folder of a local car: gameFolder for location 0, the path of garage n
// for n in 1..garageCount, "" otherwise.
std::string carFolder(const Manager& manager, int location);
// Sets car.author from its ccfFile (the last author line wins); nothing for a
// car without one, outside the local folders, or a file that cannot be read.
void readCarAuthor(const Manager& manager, CarEntry& car);
// Writes car.author into its author file, creating "car<id>.ccf" (and setting
// ccfFile) when it has none; every other line is kept. Nothing for cars outside
// the local folders, or when an existing file cannot be read.
void writeCarAuthor(const Manager& manager, CarEntry& car);
