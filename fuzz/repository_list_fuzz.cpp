// Fuzzes the repository list reader: any cached .cri file loads into a pane
// within the list's capacities, and no file name it lists leaves its folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "manager/folder_scan.h"
#include "manager/repository_list.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void checkList(const CarList& list) {
    check(list.count >= 0 && list.count <= maxCarsPerList);
    for (int i = 1; i <= list.count; ++i) {
        const CarEntry& car = list.cars[i];
        check(car.id.size() <= 4);
        check(car.fileCount <= maxFilesPerCar);
        check(car.selected == 0);
        if (car.location < 0 && car.location != notFoundLocation) {
            check(car.location == -1);
            for (int f = 1; f <= car.fileCount; ++f) check(isPlainFileName(car.files[f]));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeFuzzInput("fuzz.cri", data, size);
    static const std::string gameFolder = fuzzFolder().folder("game");
    auto manager = std::make_unique<Manager>();
    manager->configFolder = fuzzFolder().path() + "/";
    manager->settings.gameFolder = gameFolder;
    // Never fetched: only the file above is read.
    manager->settings.autoUpdate = "never";
    manager->settings.repositoryCount = 1;
    manager->settings.repositories[1] = Repository{"file:///nowhere/fuzz.cri", "Fuzz"};

    loadPane(*manager, 0, repositoryKind, 1);
    check(manager->panes[0].kind == repositoryKind && manager->panes[0].index == 1);
    checkList(manager->carLists[0]);
    // The sectioned reader on its own, whatever the first line says.
    readRepositoryList(*manager, 1, path, 1);
    checkList(manager->carLists[1]);
    return 0;
}
