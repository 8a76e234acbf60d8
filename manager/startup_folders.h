// Start-up folders: the data and configuration folders, the game-folder
// search on the drives, the default garage, the write checks and the message
// screens that end the program.
#pragma once

#include <string>
#include <string_view>

#include "manager/manager.h"

constexpr const char* probeFileName = "xrutest.bin";
constexpr int maxSubfoldersPerLevel = 200;

// What locateFolders learns before choosing the configuration folder.
struct ConfigFacts {
    bool fileInCurrent = false;  // "wrenbay.cfg" in the current folder
    bool fileInProgram = false;  // ... in the program's folder
    bool fileInUser = false;     // ... in HOME\.wrenbay
    bool currentWritable = false;
    bool programWritable = false;
    bool homeIsFolder = false;  // HOME set and naming an existing folder
};
// The first rule that applies: 1 the current folder, 2 the program folder,
// 3 the per-user folder, 4 the current folder with a copy of the program
// folder's file, 5 none (message screen B).
int chooseConfigRule(const ConfigFacts& facts);

// Sets dataFolder and configFolder. false after message screen A (no
// "defmat.txt") or B (no configuration folder) was shown and a key waited for;
// main then ends with exit status 1.
bool locateFolders(Manager& manager);
// Finds the game folder on the drives when none is configured, adds the
// default garage "Garage" when none is, and tests the game folder and garage 1
// for writing. false after message screen C was shown and a key waited for.
bool checkGameAndGarage(Manager& manager);
// The first folder below "C:", "D:", then "E:" holding both marker files; "".
std::string findGameFolderOnDrives();
// The first folder at or below `folder` (depth first, listing order, at most
// 200 subfolders per level) holding "opp3.pre" and "game2.p3s" as plain files;
// returned as passed in, "" when none.
std::string findGameFolderBelow(std::string_view folder);
// True when "xrutest.bin" could be created in folder ("" or ending in "\"); the
// file is removed again.
bool probeWritable(std::string_view folder);

// The message screens; A and B wait for a key and return to the plain text
// screen, C waits for a key and stays.
void showNoDataScreen();
void showNoConfigScreen();
void showFolderProblemScreen(const Manager& manager, bool gameWritable, bool garageWritable);
