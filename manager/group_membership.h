// Adding the selected cars of one pane to the group shown in the other, and
// removing selected cars from the group a pane shows.
#pragma once

#include "manager/manager.h"

// Appends the lower-cased ids of the source pane's selected cars that the
// destination group's id list does not already hold (a substring search);
// reloads and redraws the destination and reports "<n> cars added to group".
void addToGroup(Manager& manager);
// Cuts the first occurrence of each selected car's id and the character after
// it from the group's id list, then a trailing ","; reloads and redraws the
// pane; the message stays.
void removeFromGroup(Manager& manager, int pane);
