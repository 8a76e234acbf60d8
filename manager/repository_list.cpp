// Repository list files: openRepositoryList finds (and fetches) a cached list
// and tells its form; readRepositoryList reads the sectioned form.
#include "manager/repository_list.h"

#include "manager/car_list.h"
#include "manager/repository_fetch.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

bool isSectionHeader(const std::string& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// The first line of the file, trimmed and lower-cased; "" when it cannot be read.
std::string firstLine(const std::string& path) {
    File file;
    if (openFile(file, path, FileMode::textInput) != 0) return "";
    const std::string line = endOfFile(file) ? std::string() : readLine(file);
    closeFile(file);
    return lowerCase(trimBlanks(line));
}

void applyKey(CarEntry& car, const std::string& key, const std::string& value) {
    if (key == "name") {
        car.name = value;
    } else if (key == "author") {
        car.author = value;
    } else if (key == "zip") {
        car.zipUrl = value;
    } else if (key == "files[]") {
        // A list from the network must not name files outside the car's folder.
        if (car.fileCount < maxFilesPerCar && isPlainFileName(value)) car.files[++car.fileCount] = value;
    }
}

}  // namespace

bool isCarId(std::string_view id) {
    if (id.empty()) return false;
    for (const char c : id)
        if (!isLetterOrDigit(c)) return false;
    return true;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("\\/:") == std::string_view::npos;
}

std::optional<RepositoryListFile> openRepositoryList(Manager& manager, int r) {
    if (r < 1 || r > maxRepositories) return std::nullopt;
    const std::string path = repositoryListPath(manager, r);
    const std::string& mode = manager.settings.autoUpdate;
    if (mode == "always") {
        refreshRepositoryLists(manager, r);
    } else if (!fileExists(path) && mode != "never") {
        refreshRepositoryLists(manager, r);
    }
    if (!fileExists(path)) return std::nullopt;

    RepositoryListFile list;
    list.path = path;
    const std::string line = firstLine(path);
    if (isSectionHeader(line)) {
        list.form = RepositoryListForm::sectioned;
    } else {
        list.idText = line;
    }
    return list;
}

void readRepositoryList(Manager& manager, int pane, const std::string& path, int r) {
    CarList& list = manager.carLists[pane & 1];
    list.count = 0;
    File file;
    if (openFile(file, path, FileMode::textInput) != 0) return;
    CarEntry* car = nullptr;
    int leftOut = 0;
    while (!endOfFile(file)) {
        const std::string line = trimBlanks(readLine(file));
        if (isSectionHeader(line)) {
            if (list.count >= maxCarsPerList) {
                // The keys that follow belong to a car that is not listed.
                ++leftOut;
                car = nullptr;
                continue;
            }
            const std::string id = lowerCase(line.substr(1, line.size() - 2)).substr(0, 4);
            if (!isCarId(id)) {
                // The id becomes part of icon and file names: such a section
                // gives no car, and its keys land on none.
                car = nullptr;
                continue;
            }
            car = &list.cars[++list.count];
            initCarEntry(*car);
            car->id = id;
            car->name = untitledCarName;
            car->location = static_cast<std::int16_t>(-r);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || car == nullptr) continue;
        applyKey(*car, lowerCase(trimBlanks(std::string_view(line).substr(0, equals))),
                 trimBlanks(std::string_view(line).substr(equals + 1)));
    }
    closeFile(file);
    if (leftOut > 0) manager.messageLine = tooManyCarsMessage(list.count + leftOut);
}
