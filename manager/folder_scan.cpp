// The folder scan of the game folder and the garages: car files told apart by
// their names, each car's display name and author read from its files.
#include "manager/folder_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_set>

#include "manager/car_author.h"
#include "manager/car_list.h"
#include "manager/car_name.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

// A resource file is read from its start once; only a "gnam" beyond these
// bytes takes a second read. An author file is read whole in one read when it
// fits, as every author file this program writes does.
constexpr std::size_t resourceStartSize = 4096;
constexpr std::size_t authorFileSize = 8192;
constexpr double staleCopySearchSeconds = 3600;

enum class CarFileKind { none, resource, author, shape, dashboard };

// Whether the name begins (or ends) with the lower-case text, its letters
// A-Z taken in lower case.
inline bool foldedEqual(const char* text, std::string_view lower) {
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

inline bool startsFolded(std::string_view name, std::string_view lower) {
    return name.size() >= lower.size() && foldedEqual(name.data(), lower);
}

inline bool endsFolded(std::string_view name, std::string_view lower) {
    return name.size() >= lower.size() && foldedEqual(name.data() + name.size() - lower.size(), lower);
}

// The kind of a file name, its letters taken in lower case, and the 0-based
// position of its id.
CarFileKind classify(std::string_view n, std::size_t& idStart) {
    if (startsFolded(n, "car")) {
        idStart = 3;
        if (endsFolded(n, ".res")) return CarFileKind::resource;
        if (endsFolded(n, ".ccf")) return CarFileKind::author;
    }
    if (startsFolded(n, "st") && (endsFolded(n, ".3sh") || endsFolded(n, ".p3s"))) {
        idStart = 2;
        return CarFileKind::shape;
    }
    if (startsFolded(n, "std") && (endsFolded(n, ".vsh") || endsFolded(n, ".pvs"))) {
        idStart = 4;
        return CarFileKind::dashboard;
    }
    return CarFileKind::none;
}

// An id of at most 4 characters, its letters A-Z in lower case, as one
// number: its bytes and its length.
std::uint64_t idKey(std::string_view id) {
    std::uint64_t key = id.size();
    for (const char c : id) key = key << 8 | static_cast<std::uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return key;
}

// The cars of one scan by id key: open addressing in a table of over three
// times the list's capacity, so a look-up is a step or two.
class CarsById {
public:
    // The car number of the key, 0 when it has none yet.
    int find(std::uint64_t key) const {
        for (std::size_t slot = first(key);; slot = (slot + 1) & (slots - 1)) {
            if (numbers_[slot] == 0) return 0;
            if (keys_[slot] == key) return numbers_[slot];
        }
    }
    void add(std::uint64_t key, int number) {
        std::size_t slot = first(key);
        while (numbers_[slot] != 0) slot = (slot + 1) & (slots - 1);
        keys_[slot] = key;
        numbers_[slot] = number;
    }

private:
    static constexpr std::size_t slots = 1024;
    static_assert(slots > 3 * maxCarsPerList);
    static std::size_t first(std::uint64_t key) { return (key * 0x9E3779B97F4A7C15ull) >> 54; }
    std::array<std::uint64_t, slots> keys_{};
    std::array<int, slots> numbers_{};
};

// The first bytes of a file of an open folder, read with one call into the
// caller's buffer; bytes beyond them are read from the file only when asked for.
class FolderFileStart {
public:
    FolderFileStart(Folder& folder, const std::string& name, std::uint8_t* buffer, std::size_t size)
        : folder_(folder), name_(name), bytes_(buffer) {
        const long long got = readFolderFile(folder, name, 0, buffer, size);
        readable_ = got >= 0;
        whole_ = readable_ && static_cast<std::size_t>(got) < size;
        length_ = readable_ ? static_cast<std::size_t>(got) : 0;
    }
    bool readable() const { return readable_; }
    // The whole file, when the first read held all of it.
    std::optional<std::string_view> wholeFile() const {
        if (!whole_) return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(bytes_), length_);
    }
    // Bytes at offset, zeros past the end; false before the start or when the
    // file cannot be read.
    bool readAt(long long offset, std::uint8_t* destination, std::size_t count) {
        if (!readable_ || offset < 0) return false;
        const auto start = static_cast<unsigned long long>(offset);
        if (whole_ || start + count <= length_) {
            std::memset(destination, 0, count);
            if (start < length_)
                std::memcpy(destination, bytes_ + start,
                            std::min<std::size_t>(count, length_ - static_cast<std::size_t>(start)));
            return true;
        }
        const long long got = readFolderFile(folder_, name_, offset, destination, count);
        if (got < 0) return false;
        std::memset(destination + got, 0, count - static_cast<std::size_t>(got));
        return true;
    }

private:
    Folder& folder_;
    const std::string& name_;
    const std::uint8_t* bytes_;
    std::size_t length_ = 0;
    bool readable_ = false, whole_ = false;
};

// The name and author of every car from its files in the open folder.
void readNamesAndAuthors(const Manager& manager, Folder& folder, CarList& list) {
    // One buffer for every file; what a read leaves unwritten is never looked at.
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(std::max(resourceStartSize, authorFileSize));
    for (int i = 1; i <= list.count; ++i) {
        CarEntry& car = list.cars[i];
        if (!car.resFile.empty()) {
            FolderFileStart file(folder, car.resFile, buffer.get(), resourceStartSize);
            car.name = carNameFrom([&file](long long offset, std::uint8_t* destination, std::size_t count) {
                return file.readAt(offset, destination, count);
            });
        }
    }
    for (int i = 1; i <= list.count; ++i) {
        CarEntry& car = list.cars[i];
        if (!car.ccfFile.empty()) {
            const FolderFileStart file(folder, car.ccfFile, buffer.get(), authorFileSize);
            if (const std::optional<std::string_view> text = file.wholeFile()) {
                if (const std::optional<std::string_view> author = authorInText(*text)) car.author = *author;
            } else if (file.readable()) {
                // Longer than any author file needs to be: read line by line.
                readCarAuthor(manager, car);
            }
        }
    }
}

}  // namespace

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
    for (std::string e = firstFolderEntry(folder + "\\*.*", listPlainAndReadOnly); !e.empty(); e = nextFolderEntry())
        if (std::string id = carIdOfFile(e); !id.empty() && seen.insert(id).second) ids.push_back(std::move(id));
    return ids;
}

std::vector<std::string> carFilesInFolder(const std::string& folder, const std::string& id) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    const std::string wanted = lowerCase(id);
    for (std::string e = firstFolderEntry(folder + "\\*.*", listPlainAndReadOnly); !e.empty(); e = nextFolderEntry())
        if (!wanted.empty() && carIdOfFile(e) == wanted) names.push_back(e);
    return names;
}

void scanCarFolder(Manager& manager, int pane, const std::string& folder, int location) {
    CarList& list = manager.carLists[pane & 1];
    list.count = 0;
    CarsById carById;
    std::unordered_set<std::uint64_t> leftOut;  // id keys of the cars beyond the list's capacity
    // An unset folder holds no cars; "" + "\\*.*" would list the root instead.
    if (folder.empty()) return;
    // What a move cut short by a crash left behind: searched for at a folder's
    // first scan and then at most once an hour, as each search lists the
    // folder a second time.
    const double now = clockSeconds();
    if (const auto [search, first] = manager.staleCopySearches.try_emplace(folder, now);
        first || now - search->second >= staleCopySearchSeconds) {
        search->second = now;
        removeStaleCopies(folder);
    }
    for (std::string e = firstFolderEntry(folder + "\\*.*", listPlainAndReadOnly); !e.empty(); e = nextFolderEntry()) {
        std::size_t idStart = 0;
        const CarFileKind kind = classify(e, idStart);
        if (kind == CarFileKind::none) continue;
        const std::string_view id = std::string_view(e).substr(std::min(idStart, e.size()), 4);
        if (id.empty()) continue;
        const std::uint64_t key = idKey(id);

        // Looked up by id: the same car a linear search from car 1 would find.
        CarEntry* car = nullptr;
        if (const int number = carById.find(key)) car = &list.cars[number];
        if (car) {
            if (car->fileCount < maxFilesPerCar) car->files[++car->fileCount] = e;
        } else {
            if (list.count >= maxCarsPerList) {
                leftOut.insert(key);
                continue;
            }
            car = &list.cars[++list.count];
            carById.add(key, list.count);
            initCarEntry(*car);
            car->id = lowerCase(id);
            car->fileCount = 1;
            car->files[1] = e;
            car->location = static_cast<std::int16_t>(location);
        }
        switch (kind) {
            // Names and authors are read once the listing is done, from the files
            // that won: the last listed of their kind.
            case CarFileKind::resource: car->resFile = e; break;
            case CarFileKind::author: car->ccfFile = e; break;
            case CarFileKind::shape:
                // The unpacked shape needs no outside unpacker, so it wins over a packed one.
                if (!(endsFolded(e, ".p3s") && endsFolded(car->shapeFile, ".3sh"))) car->shapeFile = e;
                break;
            case CarFileKind::dashboard:
            case CarFileKind::none: break;
        }
    }
    if (!leftOut.empty()) manager.messageLine = tooManyCarsMessage(list.count + static_cast<int>(leftOut.size()));

    // Every file is opened relative to the listed folder; a folder that lists
    // but does not open is read by paths, as the other lists are.
    Folder open;
    if (openFolder(open, folder) == 0) {
        readNamesAndAuthors(manager, open, list);
        closeFolder(open);
        return;
    }
    for (int i = 1; i <= list.count; ++i) {
        CarEntry& car = list.cars[i];
        if (!car.resFile.empty()) car.name = readCarName(folder + "\\" + car.resFile);
        if (!car.ccfFile.empty()) readCarAuthor(manager, car);
    }
}
