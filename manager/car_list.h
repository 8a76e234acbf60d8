// Operations on whole car lists and pane states: counting selections, the
// sort with its fixed tie rule, the record set-up helpers and the note for
// more cars than a list holds.
#pragma once

#include <cstdint>
#include <string>

#include "manager/manager.h"

// The note for a list of more cars than it can hold: "Only the first 300 of "
// the count of all of them " cars are listed".
std::string tooManyCarsMessage(int totalCars);

// The number of cars 1..count of list 0 or 1 whose selected flag is set.
std::uint16_t countSelected(const Manager& manager, int list);
// Sorts cars 1..count of list 0 or 1 in place by a selection sort on the
// lower-cased id (byId nonzero) or name; equal keys keep the order that the
// exchanges give.
void sortCarList(Manager& manager, int list, std::uint8_t byId);

// An empty record: every text empty, every number and flag 0.
void initCarEntry(CarEntry& car);
void destroyCarEntry(CarEntry& car);
void copyCarEntry(const CarEntry& source, CarEntry& target);
void initPaneState(PaneState& pane);
void destroyPaneState(PaneState& pane);
void copyPaneState(const PaneState& source, PaneState& target);

// Makes every car record of both lists and both pane states empty, counts 0.
void constructCarTables(Manager& manager);
// Releases both pane states and every car record.
void destroyCarTables(Manager& manager);
