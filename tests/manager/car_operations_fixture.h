// Game folders, garages and car files built in a fresh temporary folder, and a
// Manager pointed at them, for the tests of the car operations.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "manager/car_list.h"
#include "manager/load_pane.h"
#include "manager/manager.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/common/text_rules.h"
#include "tools/resource_writer.h"
#include "tools/scratch_folder.h"

namespace fs = std::filesystem;

// The file names of a car with 4 (the usual set) or 8 files.
inline std::vector<std::string> carFileNames(const std::string& id, int fileCount = 4) {
    const std::string u = upperCase(id);
    std::vector<std::string> names = {"CAR" + u + ".RES", "ST" + u + ".3SH", "STDA" + u + ".VSH", "STDB" + u + ".VSH"};
    const std::vector<std::string> more = {"CAR" + u + ".CCF", "ST" + u + ".P3S", "STDA" + u + ".PVS",
                                           "STDB" + u + ".PVS"};
    for (int i = 0; i < fileCount - 4 && i < 4; ++i) names.push_back(more[static_cast<std::size_t>(i)]);
    return names;
}

// What a car file of the fixture holds: its own name and where it was made,
// so a copy can be told from a different file of the same name.
inline std::string fixtureContent(const std::string& fileName, const std::string& origin) {
    return "file " + fileName + " from " + origin + "\n";
}

inline std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file:// URL of a local file (file:///C:/... on Windows).
inline std::string fileUrl(const fs::path& path) {
#ifdef _WIN32
    return "file:///" + path.generic_string();
#else
    return "file://" + path.string();
#endif
}

// A scratch folder whose sub-folders come as paths, to be joined with `/`.
class TempFolder : public ScratchFolder {
public:
    TempFolder() : ScratchFolder("wrenbay-ops-") {}
    // A sub-folder, made when missing.
    fs::path folder(const std::string& name) const { return ScratchFolder::folder(name); }
};

// Writes the car's files into folder: a resource file whose "gnam" holds the
// display name, and plain files for the rest.
inline void writeCar(const fs::path& folder, const std::string& id, const std::string& name, int fileCount = 4) {
    const std::string origin = folder.filename().string();
    for (const std::string& file : carFileNames(id, fileCount)) {
        if (file.starts_with("CAR") && file.ends_with(".RES")) {
            std::vector<std::uint8_t> gnam(name.begin(), name.end());
            gnam.push_back(0);
            const std::string tag = fixtureContent(file, origin);
            writeResourceFile((folder / file).string(), {{"gnam", gnam}, {"orig", {tag.begin(), tag.end()}}});
        } else {
            std::ofstream(folder / file, std::ios::binary) << fixtureContent(file, origin);
        }
    }
}

inline bool hasCarFiles(const fs::path& folder, const std::string& id, int fileCount = 4) {
    for (const std::string& file : carFileNames(id, fileCount))
        if (!fs::exists(folder / file)) return false;
    return true;
}

inline bool hasNoCarFiles(const fs::path& folder, const std::string& id, int fileCount = 8) {
    for (const std::string& file : carFileNames(id, fileCount))
        if (fs::exists(folder / file)) return false;
    return true;
}

// Cars "c000", "c001", ... (count of them) named "Car 000", ...
inline void writeNumberedCars(const fs::path& folder, int count, int first = 0) {
    for (int i = first; i < first + count; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "c%03d", i);
        writeCar(folder, id, std::string("Car ") + (id + 1));
    }
}

// A Manager whose game folder is root/game and whose garages are root/<name>
// for each name given (created empty).
inline void setUpFolders(Manager& manager, const TempFolder& temp, std::initializer_list<std::string> garageNames) {
    manager.settings.gameFolder = temp.folder("game").string();
    int g = 0;
    for (const std::string& name : garageNames) {
        ++g;
        manager.settings.garages[g].name = name;
        manager.settings.garages[g].path = temp.folder(name).string();
    }
    manager.settings.garageCount = static_cast<std::uint8_t>(g);
}

inline int addGroup(Manager& manager, const std::string& name, const std::string& ids) {
    const int n = ++manager.settings.groupCount;
    manager.settings.groups[n].name = name;
    manager.settings.groups[n].ids = ids;
    return n;
}

// Every file below the folder with its content, sorted, to show that an
// operation changed nothing.
inline std::vector<std::string> snapshot(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        files.push_back(entry.path().string() + "=" + (entry.is_regular_file() ? readWhole(entry.path()) : "/"));
    std::sort(files.begin(), files.end());
    return files;
}

// A temporary folder with a game folder and garages, and a Manager (kept on
// the heap: its tables are large) pointed at them.
struct World {
    explicit World(std::initializer_list<std::string> garageNames = {"garage", "other"})
        : manager(std::make_unique<Manager>()) {
        setUpFolders(*manager, temp, garageNames);
        // Icons, when a row asks for one, are looked up inside the fixture.
        manager->dataFolder = temp.root().string() + "/";
        game = manager->settings.gameFolder;
        if (manager->settings.garageCount >= 1) garage = manager->settings.garages[1].path;
        if (manager->settings.garageCount >= 2) other = manager->settings.garages[2].path;
    }
    TempFolder temp;
    std::unique_ptr<Manager> manager;
    fs::path game, garage, other;
};

// The index of the car with this id in list `pane`, 0 when not listed.
inline int carIndex(const Manager& manager, int pane, const std::string& id) {
    const CarList& list = manager.carLists[pane];
    for (int i = 1; i <= list.count; ++i)
        if (list.cars[i].id == id) return i;
    return 0;
}

// Selects the cars with these ids in list `pane`; every id must be listed.
inline void selectCars(Manager& manager, int pane, std::initializer_list<std::string> ids) {
    for (const std::string& id : ids) {
        const int i = carIndex(manager, pane, id);
        ASSERT_NE(i, 0) << id << " is not listed in pane " << pane;
        manager.carLists[pane].cars[i].selected = 0xFF;
    }
}

inline std::vector<std::string> listedIds(const Manager& manager, int pane) {
    std::vector<std::string> ids;
    for (int i = 1; i <= manager.carLists[pane].count; ++i) ids.push_back(manager.carLists[pane].cars[i].id);
    return ids;
}

// ---- scripted input (headless backend)

// Queues key texts that pollKey returns in order.
inline void scriptKeys(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) headlessQueueKey(key);
}
// Queues one mouse reading for a later pollMouse.
inline void scriptMouse(int x, int y, int wheel, int buttons) {
    headlessQueueMouse(MouseReading{x, y, wheel, buttons});
}
inline void holdKey(int scanCode, bool held) { headlessSetKeyHeld(scanCode, held); }
// A fresh headless backend (no queued input, no held keys, the clock at 0)
// with a 1024 x 768 screen open.
inline void resetInput() {
    headlessReset();
    ASSERT_TRUE(openScreen(1024, 768));
}
