// loadPane's frame, the folder scan of the game folder and the garages, and
// reading a car's display name from its resource file.
#include "manager/folder_scan.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "manager/car_author.h"
#include "manager/car_list.h"
#include "manager/id_list.h"
#include "manager/repository_list.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

// The game's resource-file layout: a 16-bit count at byte 4, then the 4-byte
// names, the 32-bit offsets and the data area they count from.
constexpr long long resourceCountOffset = 4;
constexpr long long resourceNamesOffset = 6;
constexpr int resourceNameSize = 4;
constexpr int searchedNameCount = 8;  // only the first 8 names are searched for "gnam"
constexpr std::size_t nameFieldSize = 40;

enum class CarFileKind { none, resource, author, shape, dashboard };

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool endsWith(const std::string& text, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// The kind of a lower-cased file name and the 0-based position of its id.
CarFileKind classify(const std::string& n, std::size_t& idStart) {
    if (startsWith(n, "car")) {
        idStart = 3;
        if (endsWith(n, ".res")) return CarFileKind::resource;
        if (endsWith(n, ".ccf")) return CarFileKind::author;
    }
    if (startsWith(n, "st") && (endsWith(n, ".3sh") || endsWith(n, ".p3s"))) {
        idStart = 2;
        return CarFileKind::shape;
    }
    if (startsWith(n, "std") && (endsWith(n, ".vsh") || endsWith(n, ".pvs"))) {
        idStart = 4;
        return CarFileKind::dashboard;
    }
    return CarFileKind::none;
}

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Reads count bytes at offset; a position before the file's start has no
// bytes, so the read fails there.
bool readAt(File& file, long long offset, std::uint8_t* destination, std::size_t count) {
    if (offset < 0) return false;
    return readBytes(file, offset, destination, count);
}

}  // namespace

std::string tooManyCarsMessage(int totalCars) {
    return "Only the first " + std::to_string(maxCarsPerList) + " of " + std::to_string(totalCars) +
           " cars are listed";
}

std::string carIdOfFile(std::string_view fileName) {
    const std::string n = lowerCase(fileName);
    std::size_t idStart = 0;
    if (classify(n, idStart) == CarFileKind::none) return "";
    return n.substr(idStart, 4);
}

std::vector<std::string> carIdsInFolder(const std::string& folder) {
    std::vector<std::string> ids;
    if (folder.empty()) return ids;
    std::unordered_set<std::string> seen;
    for (std::string e = firstFolderEntry(folder + "\\*.*", 33); !e.empty(); e = nextFolderEntry())
        if (std::string id = carIdOfFile(e); !id.empty() && seen.insert(id).second) ids.push_back(std::move(id));
    return ids;
}

std::vector<std::string> carFilesInFolder(const std::string& folder, const std::string& id) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    const std::string wanted = lowerCase(id);
    for (std::string e = firstFolderEntry(folder + "\\*.*", 33); !e.empty(); e = nextFolderEntry())
        if (!wanted.empty() && carIdOfFile(e) == wanted) names.push_back(e);
    return names;
}

std::string readCarName(std::string_view path) {
    File file;
    if (openFile(file, path, FileMode::binaryRead) != 0) return "";
    std::string name;
    // The count and the first 8 names after it, in one read.
    std::uint8_t header[2 + resourceNameSize * searchedNameCount] = {};
    std::uint8_t offsetBytes[4] = {};
    std::uint8_t data[nameFieldSize] = {};
    if (readAt(file, resourceCountOffset, header, sizeof header)) {
        const long long n = static_cast<std::int16_t>(header[0] | header[1] << 8);
        const std::string_view nameBytes(reinterpret_cast<const char*>(header + 2), sizeof header - 2);
        const std::size_t found = nameBytes.find("gnam");
        // A byte search: a "gnam" straddling two names counts in the slot it starts in.
        const long long slot = found == std::string_view::npos ? 0 : static_cast<long long>(found / resourceNameSize);
        const long long offsetsStart = resourceNamesOffset + resourceNameSize * n;
        if (readAt(file, offsetsStart + 4 * slot, offsetBytes, 4)) {
            const long long dataStart = resourceNamesOffset + 8 * n;
            if (readAt(file, dataStart + littleEndian32(offsetBytes), data, sizeof data)) {
                const void* zero = std::memchr(data, 0, sizeof data);
                if (zero)
                    name.assign(reinterpret_cast<const char*>(data),
                                static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data));
            }
        }
    }
    closeFile(file);
    return name;
}

void scanCarFolder(Manager& manager, int pane, const std::string& folder, int location) {
    CarList& list = manager.carLists[pane & 1];
    list.count = 0;
    std::unordered_map<std::string, int> carById;
    std::unordered_set<std::string> leftOut;  // ids of the cars beyond the list's capacity
    // An unset folder holds no cars; "" + "\\*.*" would list the root instead.
    if (folder.empty()) return;
    // What a move cut short by a crash left behind.
    removeStaleCopies(folder);
    for (std::string e = firstFolderEntry(folder + "\\*.*", 33); !e.empty(); e = nextFolderEntry()) {
        const std::string n = lowerCase(e);
        std::size_t idStart = 0;
        const CarFileKind kind = classify(n, idStart);
        if (kind == CarFileKind::none) continue;
        const std::string id = n.substr(idStart, 4);
        if (id.empty()) continue;

        // Looked up by id: the same car a linear search from car 1 would find.
        CarEntry* car = nullptr;
        if (const auto found = carById.find(id); found != carById.end()) car = &list.cars[found->second];
        if (car) {
            if (car->fileCount < maxFilesPerCar) car->files[++car->fileCount] = e;
        } else {
            if (list.count >= maxCarsPerList) {
                leftOut.insert(id);
                continue;
            }
            car = &list.cars[++list.count];
            carById.emplace(id, list.count);
            initCarEntry(*car);
            car->id = id;
            car->fileCount = 1;
            car->files[1] = e;
            car->location = static_cast<std::int16_t>(location);
        }
        switch (kind) {
        case CarFileKind::resource:
            car->resFile = e;
            // The listing stays open: reading a file is not a second listing.
            car->name = readCarName(folder + "\\" + e);
            break;
        case CarFileKind::author: car->ccfFile = e; break;
        case CarFileKind::shape:
            // The unpacked shape needs no outside unpacker, so it wins over a packed one.
            if (!(endsWith(n, ".p3s") && endsWith(lowerCase(car->shapeFile), ".3sh"))) car->shapeFile = e;
            break;
        case CarFileKind::dashboard:
        case CarFileKind::none: break;
        }
    }
    if (!leftOut.empty()) manager.messageLine = tooManyCarsMessage(list.count + static_cast<int>(leftOut.size()));
}

void loadPane(Manager& manager, int pane, int kind, int index) {
    pane &= 1;
    const int code = kind & 0xFF;  // -1 arrives for the repository as well
    const int entry = index & 0xFF;
    Settings& settings = manager.settings;
    PaneState& state = manager.panes[pane];
    CarList& list = manager.carLists[pane];

    switch (code) {
    case gameFolderKind:
        state = PaneState{gameFolderTitle, gameFolderKind, 0, 1};
        scanCarFolder(manager, pane, settings.gameFolder, gameFolderLocation);
        break;
    case garageKind:
        if (entry < 1 || entry > settings.garageCount || entry > maxGarages) return;
        state = PaneState{settings.garages[entry].name, garageKind, static_cast<std::int16_t>(entry), 1};
        scanCarFolder(manager, pane, settings.garages[entry].path, entry);
        break;
    case groupKind:
        if (entry < 1 || entry > settings.groupCount || entry > maxGroups) return;
        state = PaneState{settings.groups[entry].name, groupKind, static_cast<std::int16_t>(entry), 1};
        loadIdList(manager, pane, settings.groups[entry].ids);
        break;
    case repositoryKind: {
        // Only the table's bounds are checked here; callers pass existing entries.
        if (entry < 1 || entry > maxRepositories) return;
        const std::optional<RepositoryListFile> file = openRepositoryList(manager, entry);
        if (!file) return;
        state = PaneState{settings.repositories[entry].name, repositoryKind, static_cast<std::int16_t>(entry), 1};
        if (file->form == RepositoryListForm::sectioned)
            readRepositoryList(manager, pane, file->path, entry);
        else
            loadIdList(manager, pane, file->idText);
        break;
    }
    default: return;
    }

    for (int i = 1; i <= list.count; ++i) {
        CarEntry& car = list.cars[i];
        car.selected = 0;
        if (!car.ccfFile.empty()) readCarAuthor(manager, car);
    }
    sortCarList(manager, pane, manager.sortById);
}
