// Deleting cars (into the junk garage, or permanently after a question) and
// removing entries from the garage, group and repository tables.
#pragma once

#include <cstdint>
#include <string>

#include "manager/manager.h"

// The lowest-numbered garage whose name begins with "junk" in any case; 0 when
// there is none.
int junkGarage(const Settings& settings);
// The question before a permanent deletion of `count` cars.
std::string deletionQuestion(int count);
// The question before moving cars into the junk garage replaces `count` cars
// it already holds, naming their ids.
std::string junkReplaceQuestion(int count, const std::string& junkName, const std::string& ids);
// Deletes the selected cars of folder pane `pane`: moved into the junk garage
// (after a Y/N question when it already holds cars of their ids), or, when
// there is none or the pane shows its folder, deleted after a Y/N question.
// Without force the default car is kept in the game folder. Reports the cars
// whose every file went and the files that could not be copied or deleted;
// reloads both panes.
void deleteCars(Manager& manager, int pane, std::uint8_t force);
// Removes entry n of the garages (kind 1), groups (2) or repositories (-1 or
// 255), moving later entries up by one; an n outside 1..count or another kind
// does nothing. No folder or file is touched.
void removeListEntry(Manager& manager, int kind, int n);
