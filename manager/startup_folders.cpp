// Start-up folders: data and configuration folders, the game-folder search,
// the default garage, the write probes and the message screens A, B and C.
#include "manager/startup_folders.h"

#include <vector>

#include "manager/main_loop.h"
#include "manager/settings.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

// Written in lower case because findGameFolderBelow lowers each listed name before comparing; a
// capital letter here would never match.
constexpr const char* markerFiles[] = {"opp3.pre", "game2.p3s"};

// folder + "\" + name, without doubling the backslash of a drive's root.
std::string inFolder(const std::string& folder, const std::string& name) {
    // With an empty name this is also how a folder is made ready for appending: "C:\games" becomes
    // "C:\games\", while "C:\" stays as it is.
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

void printLines(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) printText(line);
}

// Screens A and B: 40 x 25 cells, "Error!" in bright red, the rest light grey.
void showErrorScreen(std::string_view first, std::string_view second) {
    setCaption(programCaption);
    openMessageScreen(MessageScreen::vga320x200);
    setTextGrid(40, 25);
    locateCursor(1, 1);
    setTextColour(12);
    printText("Error!");
    setTextColour(7);
    printLines({first, second, ""});
    waitKey();
    openMessageScreen(MessageScreen::plainText);
}

}  // namespace

// The order settles the overlaps: with the file in both the current and the program folder but
// only the latter writable, rule 1 fails and rule 2 wins. Rule 4 is reached only when the program
// folder is not writable and HOME is unusable, since rule 2 or 3 would otherwise have answered.
// Without a file in either folder and without a usable HOME the result is 5, even if both folders
// are writable.
int chooseConfigRule(const ConfigFacts& facts) {
    if (facts.fileInCurrent && facts.currentWritable) return 1;
    if (facts.fileInProgram && facts.programWritable) return 2;
    if (facts.homeIsFolder) return 3;
    if (facts.fileInProgram && facts.currentWritable) return 4;
    return 5;
}

// The folder is joined to the probe name as it stands, so a path without its closing "\" would
// test the wrong place: "C:\cars" would create "C:\carsxrutest.bin" beside the folder, not in it.
bool probeWritable(std::string_view folder) {
    const std::string path = std::string(folder) + probeFileName;
    File file;
    if (openFile(file, path, FileMode::textOutput) != 0) return false;
    closeFile(file);
    (void)deleteFile(path);  // a probe left behind is truncated by the next one
    return true;
}

// The data folder is settled first, so without defmat.txt no folder is probed or created. For both
// folders the stored path ends in "\", ready for a file name to be appended.
bool locateFolders(Manager& manager) {
    const std::string program = programFolder();
    if (fileExists("defmat.txt")) {
        manager.dataFolder = ".\\";
    } else if (fileExists(inFolder(program, "defmat.txt"))) {
        manager.dataFolder = inFolder(program, "");
    } else {
        showNoDataScreen();
        return false;
    }

    const std::string home = environmentVariable("HOME");
    const std::string userFolder = home + "\\.wrenbay";
    const std::string programFile = inFolder(program, configFileName);
    ConfigFacts facts;
    facts.fileInCurrent = fileExists(configFileName);
    facts.fileInProgram = fileExists(programFile);
    // Without HOME, userFolder is just "\.wrenbay", a path at the root of the current drive;
    // testing home first keeps that from counting as a per-user file.
    facts.fileInUser = !home.empty() && fileExists(userFolder + "\\" + configFileName);
    facts.currentWritable = probeWritable("");
    facts.programWritable = probeWritable(inFolder(program, ""));
    facts.homeIsFolder = !home.empty() && folderExists(home);

    int rule = chooseConfigRule(facts);
    // A per-user folder that cannot be made holds no configuration: the
    // rules are taken again as without a usable HOME.
    if (rule == 3 && !folderExists(userFolder) && makeFolder(userFolder) != 0) {
        // Rules 1 and 2 have already failed and their facts are unchanged, so the second pass can
        // only give 4 or 5.
        facts.homeIsFolder = false;
        rule = chooseConfigRule(facts);
    }
    // A copy of the program folder's file that fails leaves that file as it
    // is; the program then starts from the default settings.
    switch (rule) {
        case 1: manager.configFolder = ".\\"; return true;
        case 2: manager.configFolder = inFolder(program, ""); return true;
        case 3:
            manager.configFolder = userFolder + "\\";
            // The program folder's file only seeds a per-user folder that has no file yet; copying
            // without this test would overwrite the user's own settings at every start.
            if (facts.fileInProgram && !facts.fileInUser)
                (void)copyFile(programFile, userFolder + "\\" + configFileName);
            return true;
        case 4:
            // The copy below replaces no existing file: a wrenbay.cfg in a writable current folder
            // would have matched rule 1.
            manager.configFolder = ".\\";
            (void)copyFile(programFile, std::string(".\\") + configFileName);
            return true;
        default: showNoConfigScreen(); return false;
    }
}

std::string findGameFolderBelow(std::string_view folder) {
    const std::string passed(folder);
    const std::string prefix = inFolder(passed, "");
    // Starts at 0 in each call, so one marker in a folder and the other in its subfolder do not
    // add up to a match.
    int hits = 0;
    for (std::string name = firstFolderEntry(prefix + "*.*", listPlainFiles); !name.empty(); name = nextFolderEntry()) {
        const std::string lower = lowerCase(name);
        if (lower == markerFiles[0] || lower == markerFiles[1]) {
            if (++hits == 2) return passed;
        }
    }
    // Only one listing can be open, so each level's names are gathered first.
    std::vector<std::string> subfolders;
    for (std::string name = firstFolderEntry(prefix + "*.*", listFolders); !name.empty(); name = nextFolderEntry()) {
        // These two entries lead back to this folder and its parent; following them would make the
        // recursion endless.
        if (name == "." || name == "..") continue;
        subfolders.push_back(name);
        // Tested after the name is stored, so exactly 200 subfolders are kept and searched, and
        // later ones are ignored.
        if (static_cast<int>(subfolders.size()) >= maxSubfoldersPerLevel) break;
    }
    for (const std::string& name : subfolders) {
        // The prefix ends in "\", so "C:" with "games" gives "C:\games". A result therefore
        // carries no closing "\", and callers add it themselves.
        std::string found = findGameFolderBelow(prefix + name);
        if (!found.empty()) return found;
    }
    return "";
}

std::string findGameFolderOnDrives() {
    for (const char* drive : {"C:", "D:", "E:"}) {
        std::string found = findGameFolderBelow(drive);
        if (!found.empty()) return found;
    }
    return "";
}

// The steps build on each other: the search supplies the game folder, the default garage is placed
// inside it, and only then are both probed.
bool checkGameAndGarage(Manager& manager) {
    Settings& settings = manager.settings;
    if (settings.gameFolder.empty()) {
        // Where the plain text screen is a window (Windows), it carries the
        // program's name like the screens after it.
        setCaption(programCaption);
        printText("");
        printText("Finding Stunts...");
        settings.gameFolder = findGameFolderOnDrives();
        printText(settings.gameFolder.empty() ? std::string("Could not find Stunts")
                                              : "Found at " + settings.gameFolder);
    }
    // An empty path is not probed, as "\" alone would test the root of the current drive. The
    // missing folder is caught by the final condition instead.
    const bool gameWritable = settings.gameFolder.empty() || probeWritable(settings.gameFolder + "\\");
    if (settings.garageCount == 0 && !settings.gameFolder.empty()) {
        const std::string garage = settings.gameFolder + "\\garage";
        // If the folder can be neither found nor made, garageCount stays 0 and the final condition
        // leads to screen C.
        if (folderExists(garage) || makeFolder(garage) == 0) {
            settings.garageCount = 1;
            // Garages are numbered from 1, so a count of 1 means that garages[1] is the one in
            // use.
            settings.garages[1] = Garage{garage, "Garage"};
        }
    }
    const bool garageWritable = settings.garageCount == 0 || probeWritable(settings.garages[1].path + "\\");
    if (!settings.gameFolder.empty() && settings.garageCount != 0 && !settings.garages[1].path.empty() &&
        gameWritable && garageWritable)
        return true;
    showFolderProblemScreen(manager, gameWritable, garageWritable);
    return false;
}

void showNoDataScreen() {
    showErrorScreen("No data files found in current or", "program binary directory. Press any key");
}

void showNoConfigScreen() {
    showErrorScreen("Current directory not writable and", "could not locate wrenbay.cfg. Press a key");
}

// The game part and the garage part are independent and print one complaint each at most. Missing
// is tested before unwritable because checkGameAndGarage passes true for a folder it had no path
// to probe.
void showFolderProblemScreen(const Manager& manager, bool gameWritable, bool garageWritable) {
    const Settings& settings = manager.settings;
    setCaption(programCaption);
    openMessageScreen(MessageScreen::vga640x480);
    setTextGrid(80, 30);
    locateCursor(1, 1);
    if (settings.gameFolder.empty()) {
        printLines({"No Stunts directory specified in configuration", "Could not find where Stunts is located"});
    } else if (!gameWritable) {
        printText("Found Stunts at " + settings.gameFolder + " but cannot write there");
        printText("so moving cars won't be possible");
    }
    if (settings.garageCount == 0 || settings.garages[1].path.empty()) {
        printText("No garage directory specified or detected");
    } else if (!garageWritable) {
        printText("Garage at " + settings.garages[1].path + " cannot be written to");
    }
    printLines({"", "Please edit the wrenbay.cfg file to properly set the directories",
                "and ensure they are accessible and writable. Press any key"});
    waitKey();
}
