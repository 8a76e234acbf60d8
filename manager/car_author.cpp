// Car author files: the "author" line of CAR<id>.CCF read into a car and
// written back with every other line kept in its place.
#include "manager/car_author.h"

#include <vector>

#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

// The position of a line's separator: its first "=", else its first ":".
std::size_t separatorOf(const std::string& line) {
    const std::size_t equals = line.find('=');
    return equals != std::string::npos ? equals : line.find(':');
}

bool isAuthorKey(std::string_view key) {
    return lowerCase(trimBlanks(key)) == "author";
}

// True when the folder lists a file of that name (read-only ones included),
// whether or not it can be opened.
bool fileListed(const std::string& path) {
    return !firstFolderEntry(path, 33).empty();
}

}  // namespace

std::string carFolder(const Manager& manager, int location) {
    const Settings& settings = manager.settings;
    if (location == gameFolderLocation) return settings.gameFolder;
    if (location >= 1 && location <= settings.garageCount && location <= maxGarages)
        return settings.garages[location].path;
    return "";
}

void readCarAuthor(const Manager& manager, CarEntry& car) {
    if (car.ccfFile.empty() || car.location < 0) return;
    const std::string folder = carFolder(manager, car.location);
    if (folder.empty()) return;
    // Opening is the test that the file can be read: a missing or unreadable
    // file leaves the author as it was.
    File file;
    if (openFile(file, folder + "\\" + car.ccfFile, FileMode::textInput) != 0) return;
    while (!endOfFile(file)) {
        const std::string s = trimBlanks(readLine(file));
        const std::size_t p = separatorOf(s);
        if (p == std::string::npos) continue;
        if (isAuthorKey(std::string_view(s).substr(0, p)))
            car.author = trimBlanks(std::string_view(s).substr(p + 1));
    }
    closeFile(file);
}

void writeCarAuthor(const Manager& manager, CarEntry& car) {
    if (car.location < 0) return;
    const std::string folder = carFolder(manager, car.location);
    if (folder.empty()) return;
    if (car.ccfFile.empty()) {
        const std::string upper = "CAR" + upperCase(car.id) + ".CCF";
        car.ccfFile = fileExists(folder + "\\" + upper) ? upper : "car" + car.id + ".ccf";
    }
    const std::string path = folder + "\\" + car.ccfFile;

    std::vector<std::string> lines;
    if (fileExists(path)) {
        File file;
        // A file that is there but cannot be read keeps its other lines only
        // if it is left alone.
        if (openFile(file, path, FileMode::textInput) != 0) return;
        while (!endOfFile(file)) lines.push_back(readLine(file));
        closeFile(file);
    } else if (fileListed(path)) {
        return;
    }

    bool replaced = false;
    for (std::string& line : lines) {
        const std::size_t p = separatorOf(line);
        if (p == std::string::npos || !isAuthorKey(std::string_view(line).substr(0, p))) continue;
        line = line.substr(0, p + 1) + car.author;
        replaced = true;
    }
    if (!replaced) lines.push_back("author=" + car.author);

    File file;
    if (openFile(file, path, FileMode::textOutput) != 0) return;
    for (const std::string& line : lines)
        if (!writeLine(file, line)) break;
    closeFile(file);
}
