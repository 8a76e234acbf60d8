// Fuzzes the repository list reader and the id lists: any cached .cri file
// loads into a pane within the list's capacities, no file name it lists
// leaves its folder, and every id of an id list (the list's first line, and
// the same line as a group) is found in the first folder that holds it, with
// only that car's files, or is an unknown car.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "fuzz/fuzz_world.h"
#include "manager/id_list.h"
#include "manager/load_pane.h"
#include "manager/repository_list.h"
#include "platform/common/text_rules.h"
#include "tools/sample_cars.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void touch(const std::string& folder, const std::string& name) { writeTextLines(folder + "/" + name, {"x"}); }

// The game folder and the garages with their cars, written on first use, and
// the first folder that holds each id.
struct CarWorld {
    std::string folders[fuzzworld::garageCount];
    std::map<std::string, int> firstFolder;

    CarWorld() {
        folders[0] = fuzzFolder().folder("game");
        folders[1] = fuzzFolder().folder("garage1");
        folders[2] = fuzzFolder().folder("garage2");
        for (const fuzzworld::PlacedCar& placed : fuzzworld::placedCars) {
            SampleCar car{placed.id, placed.name, placed.author};
            car.withShape = std::string(placed.id) != fuzzworld::packedCarId;
            writeSampleCar(folders[placed.folder], car);
            firstFolder.emplace(placed.id, placed.folder);
        }
        const std::string packed = upperCase(fuzzworld::packedCarId);
        touch(folders[0], "ST" + packed + ".P3S");
        // Upper- and lower-case twins on a case-sensitive disk: more than 8 files.
        const std::string crowded = fuzzworld::crowdedCarId, upper = upperCase(crowded);
        for (const std::string& name : {"ST" + upper + ".P3S", "STDA" + upper + ".PVS", "STDB" + upper + ".PVS",
                                        "st" + crowded + ".3sh", "car" + crowded + ".ccf", "stda" + crowded + ".vsh"})
            touch(folders[0], name);
    }
};

const CarWorld& carWorld() {
    static const CarWorld world;
    return world;
}

// The names loadIdList may give a car of the id.
bool isOwnFileName(const std::string& id, const std::string& lowerName) {
    static const char* const forms[][2] = {{"car", ".res"},  {"st", ".3sh"},   {"car", ".ccf"},  {"st", ".p3s"},
                                           {"stda", ".vsh"}, {"stdb", ".vsh"}, {"stda", ".pvs"}, {"stdb", ".pvs"}};
    for (const auto& form : forms)
        if (lowerName == form[0] + id + form[1]) return true;
    return false;
}

void checkIdListCar(const CarEntry& car) {
    check(car.id.size() == 4 && car.id == lowerCase(car.id));
    const auto found = carWorld().firstFolder.find(car.id);
    if (found == carWorld().firstFolder.end()) {
        check(car.location == notFoundLocation && car.name == unknownCarName && car.fileCount == 0);
        check(car.resFile.empty() && car.shapeFile.empty() && car.ccfFile.empty() && car.author.empty());
        return;
    }
    check(car.location == found->second);
    check(car.fileCount >= 1 && car.files[1] == car.resFile && lowerCase(car.resFile) == "car" + car.id + ".res");
    std::set<std::string> files;
    for (int f = 1; f <= car.fileCount; ++f) {
        check(isOwnFileName(car.id, lowerCase(car.files[f])));
        check(files.insert(car.files[f]).second);
    }
    check(car.shapeFile.empty() || lowerCase(car.shapeFile) == "st" + car.id + ".3sh");
    check(car.ccfFile.empty() || lowerCase(car.ccfFile) == "car" + car.id + ".ccf");
    if (car.id == fuzzworld::packedCarId) check(car.shapeFile.empty());
    if (car.id == fuzzworld::crowdedCarId) check(car.fileCount == maxFilesPerCar);
}

void checkList(const CarList& list) {
    check(list.count >= 0 && list.count <= maxCarsPerList);
    for (int i = 1; i <= list.count; ++i) {
        const CarEntry& car = list.cars[i];
        check(car.fileCount <= maxFilesPerCar);
        check(car.selected == 0);
        if (car.location < 0 && car.location != notFoundLocation) {
            check(car.location == -1 && isCarId(car.id));
            for (int f = 1; f <= car.fileCount; ++f) check(isPlainFileName(car.files[f]));
        } else {
            checkIdListCar(car);
        }
    }
}

// The input's first line as a group's ids: up to the first LF, a CR before it dropped.
std::string firstLine(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    line.resize(std::min(line.find('\n'), line.size()));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeFuzzInput("fuzz.cri", data, size);
    const CarWorld& world = carWorld();
    auto manager = std::make_unique<Manager>();
    Settings& settings = manager->settings;
    manager->configFolder = fuzzFolder().path() + "/";
    settings.gameFolder = world.folders[0];
    settings.garageCount = fuzzworld::garageCount;
    settings.garages[1] = Garage{world.folders[1], "Garage 1"};
    settings.garages[2] = Garage{world.folders[2], "Garage 2"};
    settings.garages[3] = Garage{"", "No folder"};
    // Never fetched: only the file above is read.
    settings.autoUpdate = "never";
    settings.repositoryCount = 1;
    settings.repositories[1] = Repository{"http://127.0.0.1/fuzz.cri", "Fuzz"};

    loadPane(*manager, 0, repositoryKind, 1);
    check(manager->panes[0].kind == repositoryKind && manager->panes[0].index == 1);
    checkList(manager->carLists[0]);
    // The sectioned reader on its own, whatever the first line says.
    readRepositoryList(*manager, 1, path, 1);
    checkList(manager->carLists[1]);
    // The first line as a group, as the configuration keeps it.
    settings.groupCount = 1;
    settings.groups[1] = Group{firstLine(data, size), "Fuzz group"};
    loadPane(*manager, 1, groupKind, 1);
    check(manager->panes[1].kind == groupKind);
    checkList(manager->carLists[1]);
    return 0;
}
