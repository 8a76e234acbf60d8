// The configuration file wrenbay.cfg: reading it into the settings at start-up
// and rewriting it, layout and unknown lines kept, at a normal exit.
#pragma once

#include <string>
#include <string_view>

#include "manager/manager.h"

constexpr const char* configFileName = "wrenbay.cfg";
constexpr const char* tempConfigFileName = "temp.cfg";
// What defaultcar and autoupdate hold until a line of the file sets them.
constexpr const char* defaultCarId = "coun";
constexpr const char* defaultAutoUpdate = "yes";

// Reads configFolder + "wrenbay.cfg" into manager.settings, after setting
// defaultCar "coun" and autoUpdate "yes"; a line of the file overrides them,
// an empty value included. A missing file leaves the other fields as they were.
void loadSettings(Manager& manager);
// Rewrites configFolder + "wrenbay.cfg" through "temp.cfg"; the old file is
// replaced only when temp.cfg was written without error, else it is kept and
// temp.cfg removed.
void saveSettings(Manager& manager);
// Today's local date as "YYYY-MM-DD".
std::string todayIso();

// The names given to entries configured without "name|": the text after the
// last "\" of a garage folder; the URL cut at its last ".", then after its
// last "/" and ":" for a repository; "Group #n" for group n.
std::string derivedGarageName(std::string_view path);
std::string derivedRepositoryName(std::string_view url);
std::string derivedGroupName(int index);
