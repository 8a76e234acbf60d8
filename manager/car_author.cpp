// Car author files: the "author" line of CAR<id>.CCF read into a car and
// written back with every other line kept in its place.
#include "manager/car_author.h"

#include <vector>

#include "platform/common/line_buffer.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

// The position of a line's separator: its first "=", else its first ":".
std::size_t separatorOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    return equals != std::string_view::npos ? equals : line.find(':');
}

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool isAuthorKey(std::string_view key) {
    static constexpr std::string_view author = "author";
    key = withoutBlanks(key);
    if (key.size() != author.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i] >= 'A' && key[i] <= 'Z' ? static_cast<char>(key[i] - 'A' + 'a') : key[i];
        if (c != author[i]) return false;
    }
    return true;
}

// True when the folder lists a file of that name (read-only ones included),
// whether or not it can be opened.
bool fileListed(const std::string& path) { return !firstFolderEntry(path, listPlainAndReadOnly).empty(); }

bool listsFile(const CarEntry& car, const std::string& fileName) {
    for (int i = 1; i <= car.fileCount && i <= maxFilesPerCar; ++i)
        if (equalsIgnoringCase(car.files[i], fileName)) return true;
    return false;
}

// An author file the program has just made belongs to its car at once, in
// every row that shows that car, so that a delete or a move takes it along.
void noteNewAuthorFile(Manager& manager, CarEntry& written, const std::string& fileName) {
    const std::string id = written.id;
    const std::int16_t location = written.location;
    auto note = [&](CarEntry& car) {
        car.ccfFile = fileName;
        if (!listsFile(car, fileName) && car.fileCount < maxFilesPerCar) car.files[++car.fileCount] = fileName;
    };
    note(written);
    for (CarList& list : manager.carLists)
        for (int i = 1; i <= list.count && i <= maxCarsPerList; ++i)
            if (&list.cars[i] != &written && list.cars[i].id == id && list.cars[i].location == location &&
                list.cars[i].ccfFile.empty())
                note(list.cars[i]);
}

}  // namespace

std::optional<std::string_view> authorInLine(std::string_view line) {
    const std::string_view s = withoutBlanks(line);
    const std::size_t p = separatorOf(s);
    if (p == std::string_view::npos || !isAuthorKey(s.substr(0, p))) return std::nullopt;
    return withoutBlanks(s.substr(p + 1));
}

std::optional<std::string_view> authorInText(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::optional<std::string_view> author;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // As read from a file: CR LF ends a line too, a last line needs no end.
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (const std::optional<std::string_view> value = authorInLine(line)) author = value;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return author;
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
        const std::string line = readLine(file);
        if (const std::optional<std::string_view> value = authorInLine(line)) car.author = *value;
    }
    closeFile(file);
}

bool writeCarAuthor(Manager& manager, CarEntry& car) {
    if (car.location < 0) return true;
    const std::string folder = carFolder(manager, car.location);
    if (folder.empty()) return true;
    std::string fileName = car.ccfFile;
    if (fileName.empty()) {
        const std::string upper = "CAR" + upperCase(car.id) + ".CCF";
        fileName = fileExists(folder + "\\" + upper) ? upper : "car" + car.id + ".ccf";
    }
    const std::string path = folder + "\\" + fileName;

    std::vector<std::string> lines;
    if (fileExists(path)) {
        File file;
        // A file that is there but cannot be read keeps its other lines only
        // if it is left alone.
        if (openFile(file, path, FileMode::textInput) != 0) return false;
        while (!endOfFile(file)) lines.push_back(readLine(file));
        closeFile(file);
    } else if (fileListed(path)) {
        return false;
    }

    bool replaced = false;
    for (std::string& line : lines) {
        const std::size_t p = separatorOf(line);
        if (p == std::string_view::npos || !isAuthorKey(std::string_view(line).substr(0, p))) continue;
        line = line.substr(0, p + 1) + car.author;
        replaced = true;
    }
    if (!replaced) lines.push_back("author=" + car.author);

    // Written whole under another name and put in place in one step: a full
    // disk or a failed write leaves the old file as it was.
    std::string text;
    for (const std::string& line : lines) text += textFileLine(line);
    if (!writeWholeFile(path, text.data(), text.size(), true)) return false;
    if (car.ccfFile.empty()) noteNewAuthorFile(manager, car, fileName);
    return true;
}

std::string authorsNotWrittenMessage(const std::vector<std::string>& ids) {
    constexpr std::size_t idsNamed = 10;
    std::string text = ids.size() == 1 ? "Could not write the author file of " : "Could not write the author files of ";
    for (std::size_t i = 0; i < ids.size() && i < idsNamed; ++i) text += (i == 0 ? "" : ", ") + ids[i];
    if (ids.size() > idsNamed) text += " and " + std::to_string(ids.size() - idsNamed) + " more";
    return text;
}
