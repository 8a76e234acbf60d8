// The guards that moves, downloads and deletions pass before they touch a
// file: no car overwritten, at most 32 cars in the game folder, the default
// car kept there; each with its refusal.
#pragma once

#include <string>

#include "manager/manager.h"

// Lower-case ids each followed by "/", of every car of the list or of its
// selected ones; "/" never occurs in an id, so a match never spans two ids.
std::string idText(const CarList& list, bool selectedOnly);
// Whether the car's lower-cased id occurs in an idText.
bool occursIn(const CarEntry& car, const std::string& idText);

// Each guard's refusal, "" when it lets the operation go ahead.
// A car of list `destination` has the id of a selected car of list `source`.
std::string overwriteRefusal(const Manager& manager, int source, int destination);
// Pane `destination` shows the game folder, and its cars with the selected
// cars of list `source` would be more than 32.
std::string overflowRefusal(const Manager& manager, int source, int destination);
enum class DefaultCarUse { moving, removing };
// Pane `pane` shows the game folder and the default car is one of its selected cars.
std::string defaultCarRefusal(const Manager& manager, int pane, DefaultCarUse use);

// Shows the refusal in the message line and returns true; false, showing
// nothing, for "".
bool refused(Manager& manager, const std::string& refusal);
