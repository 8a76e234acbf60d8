// The car manager's state: settings, the two car lists and pane states, and
// the main loop's globals, held in one struct so a test can make a fresh one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

// The caption of every window the program opens.
constexpr const char* programCaption = "Wrenbay 1.2";

constexpr int maxCarsPerList = 300;
constexpr int maxFilesPerCar = 8;
constexpr int maxGarages = 10;
constexpr int maxRepositories = 10;
constexpr int maxGroups = 20;
constexpr int maxGameFolderCars = 32;
// What an addition to a full garage or group table says.
constexpr const char* tooManyEntriesMessage = "You already have too many entries";

// Where a car lies: 0 the game folder, 1..10 garage n, -1..-10 repository r
// (the value is -r), notFoundLocation for an id that no local folder holds.
constexpr std::int16_t gameFolderLocation = 0;
constexpr std::int16_t notFoundLocation = -100;

struct CarEntry {
    std::string id;  // lower case, at most 4 characters
    std::string name;
    std::string author;
    std::int16_t location = 0;
    std::string ccfFile;
    std::string resFile;
    std::string shapeFile;
    std::array<std::string, maxFilesPerCar + 1> files;  // 1-based
    std::uint8_t fileCount = 0;
    std::string zipUrl;
    std::uint8_t selected = 0;  // 0 or 0xFF
};

struct CarList {
    std::array<CarEntry, maxCarsPerList + 1> cars;  // 1-based
    std::int16_t count = 0;
};

enum ListKind : std::uint8_t {
    gameFolderKind = 0,
    garageKind = 1,
    groupKind = 2,
    repositoryKind = 255,
};

struct PaneState {
    std::string title;
    std::uint8_t kind = gameFolderKind;  // a ListKind
    std::int16_t index = 0;
    std::int16_t topRow = 0;
};

enum PendingAction : std::int16_t {
    actionNone = 0,
    actionDrop = 10,
    actionForcedDrop = 11,
    actionGroupDrop = 12,
    actionForcedGroupDrop = 13,
    actionDelete = 20,
    actionSelectAll = 30,
    actionDeleteEntry = 40,
};

struct Garage {
    std::string path;
    std::string name;
};

struct Repository {
    std::string url;
    std::string name;
};

struct Group {
    std::string ids;
    std::string name;
};

struct Settings {
    std::string gameFolder;
    std::array<Garage, maxGarages + 1> garages;  // 1-based
    std::uint8_t garageCount = 0;
    std::array<Repository, maxRepositories + 1> repositories;  // 1-based
    std::uint8_t repositoryCount = 0;
    std::array<Group, maxGroups + 1> groups;  // 1-based
    std::uint8_t groupCount = 0;
    std::string unzipCommand;
    std::string autoUpdate;
    std::string lastUpdate;
    std::string stunpackCommand;
    std::string defaultCar;
    std::int16_t screenWidth = 1024;
    std::int16_t screenHeight = 768;
};

// The mouse handler's readings of this poll and the previous one.
struct MouseState {
    int x = 0, y = 0, wheel = 0, buttons = 0;
    int prevX = 0, prevY = 0, prevWheel = 0, prevButtons = 0;
};

struct Manager {
    Settings settings;
    std::array<CarList, 2> carLists;
    std::array<PaneState, 2> panes;

    std::string dataFolder;    // ends in a backslash
    std::string configFolder;  // ends in a backslash; empty: the current folder

    std::string messageLine;
    std::int16_t pendingAction = actionNone;
    std::uint8_t activePane = 0;
    std::uint8_t sortById = 0;
    std::uint8_t showAuthor = 0xFF;

    MouseState mouseState;
    std::int8_t dragSource = -1;

    // Packed shapes (by path) whose unpacker gave no shape this session: their
    // icons are not tried again until Ctrl+F forces it.
    std::unordered_set<std::string> failedUnpacks;
    // Folders (as configured) by the clockSeconds of their last search for
    // copies a crashed move left; a scan searches at most once an hour.
    std::unordered_map<std::string, double> staleCopySearches;

    // The program ends after the pass that sets this (Esc, close button,
    // confirmed Ctrl+Q); only main acts on it.
    bool quit = false;
    int exitStatus = 0;
};

// The first list (0, then 1) that holds a selected car; -1 when neither does.
int listWithSelection(const Manager& manager);
// The destination pane of an operation: car pane 1 when list 0 holds a
// selected car, else car pane 0; the source is the other one.
int destinationPane(const Manager& manager);
int sourcePane(const Manager& manager);
// The folder of a local car: gameFolder for location 0, the path of garage n
// for n in 1..garageCount, "" otherwise.
std::string carFolder(const Manager& manager, int location);
// The location of the folder list (kind, index): the game folder for kind 0,
// else garage `index` (notFoundLocation for an index below 1).
int folderListLocation(int kind, int index);
// The folder a game-folder or garage pane shows (carFolder of its location), "" for others.
std::string paneFolder(const Manager& manager, int pane);
bool isFolderPane(const Manager& manager, int pane);
