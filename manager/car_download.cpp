// Downloading repository cars: downloadCars with its guards and counts, and
// installRepositoryCar with curl, the configured extractor and a scratch
// folder from which only the car's own files are placed.
#include "manager/car_download.h"

#include <utility>
#include <vector>

#include "manager/car_guards.h"
#include "manager/car_moves.h"
#include "manager/folder_scan.h"
#include "manager/load_pane.h"
#include "manager/repository_fetch.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

constexpr const char* zipPlaceholder = "$zipfile";
constexpr const char* folderPlaceholder = "$targetdir";

bool holdsResourceFile(const std::string& folder, const std::string& id) {
    const std::string wanted = "car" + lowerCase(id) + ".res";
    for (std::string e = firstFolderEntry(folder + "\\*.*", listPlainAndReadOnly); !e.empty(); e = nextFolderEntry())
        if (lowerCase(e) == wanted) return true;
    return false;
}

void showMessage(Manager& manager) { drawArea(manager, messageArea, -1); }

// A fresh, empty folder in the configuration folder for one archive to be
// unpacked into; "" when none can be made.
std::string makeScratchFolder(const std::string& configFolder) {
    for (int n = 1; n <= maxScratchFolders; ++n) {
        const std::string folder = configFolder + scratchFolderPrefix + std::to_string(n);
        if (makeFolder(folder) == 0) return folder;
    }
    return "";
}

// Every file in the folder and below it (hidden, read-only and system files too).
int countFiles(const std::string& folder) {
    constexpr int anyFile = 1 | 2 | 4 | 32, anyFolder = 1 | 2 | 4 | 16;
    int count = 0;
    for (std::string e = firstFolderEntry(folder + "\\*.*", anyFile); !e.empty(); e = nextFolderEntry()) ++count;
    // One listing at a time: the sub-folders are gathered before they are entered.
    std::vector<std::string> subFolders;
    for (std::string e = firstFolderEntry(folder + "\\*.*", anyFolder); !e.empty(); e = nextFolderEntry())
        if (e != "." && e != "..") subFolders.push_back(e);
    for (const std::string& sub : subFolders) count += countFiles(folder + "\\" + sub);
    return count;
}

// Moves the files that the folder scan gives to the car from the unpacked
// archive into the destination; an existing car of that id is replaced only
// when forced. The other files stay behind and are counted as left out.
void placeCar(InstallReport& report, const CarEntry& car, const std::string& scratch, const std::string& folder,
              bool forced) {
    const std::vector<std::string> names = carFilesInFolder(scratch, car.id);
    report.leftOut = countFiles(scratch) - static_cast<int>(names.size());
    if (names.empty() || (!forced && !carFilesInFolder(folder, car.id).empty())) {
        report.leftOut += static_cast<int>(names.size());
        return;
    }
    CarEntry placed;
    placed.id = car.id;
    for (const std::string& name : names) {
        if (placed.fileCount >= maxFilesPerCar) {
            ++report.leftOut;
            continue;
        }
        placed.files[++placed.fileCount] = name;
    }
    const MoveReport moves = moveCarFiles({CarMove{&placed, scratch, folder}});
    report.notCopied = moves.notCopied;
}

// One placeholder of the template: where it starts and how many bytes the
// replacement takes (the placeholder, with a pair of quotes right around it).
struct Slot {
    std::size_t at = std::string_view::npos;
    std::size_t length = 0;
};

// A quote that another slot already takes stays with that one.
Slot findSlot(std::string_view text, std::string_view placeholder, const Slot& taken = Slot{}) {
    Slot slot;
    slot.at = text.find(placeholder);
    if (slot.at == std::string_view::npos) return slot;
    slot.length = placeholder.size();
    const std::size_t after = slot.at + placeholder.size();
    const auto free = [&](std::size_t i) {
        return taken.at == std::string_view::npos || i < taken.at || i >= taken.at + taken.length;
    };
    if (slot.at > 0 && after < text.size() && (text[slot.at - 1] == '\'' || text[slot.at - 1] == '"') &&
        text[after] == text[slot.at - 1] && free(slot.at - 1) && free(after)) {
        --slot.at;
        slot.length += 2;
    }
    return slot;
}

}  // namespace

std::string archiveFileName(std::string_view zipName) {
    // The local name is ours to choose: only letters, digits, "." "-" and "_"
    // reach the extractor's command line, whatever template quotes it.
    std::string name(zipName);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return name;
}

std::optional<std::string> zipName(std::string_view zipUrl) {
    const std::size_t slash = zipUrl.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string name(zipUrl.substr(slash + 1));
    if (name.find('\\') != std::string::npos || name.empty() || name == "." || name == "..") return std::nullopt;
    return name;
}

bool extractorCommand(std::string_view unzipTemplate, std::string_view archivePath, std::string_view folder,
                      std::string& command, std::string* refusedValue) {
    command.clear();
    // The earlier placeholder takes a quote that stands between the two.
    Slot zip, target;
    if (unzipTemplate.find(zipPlaceholder) < unzipTemplate.find(folderPlaceholder)) {
        zip = findSlot(unzipTemplate, zipPlaceholder);
        target = findSlot(unzipTemplate, folderPlaceholder, zip);
    } else {
        target = findSlot(unzipTemplate, folderPlaceholder);
        zip = findSlot(unzipTemplate, zipPlaceholder, target);
    }
    std::string zipArgument, folderArgument;
    const auto refuse = [refusedValue](std::string_view value) {
        if (refusedValue) *refusedValue = std::string(value);
        return false;
    };
    if (zip.at != std::string_view::npos && !commandArgument(archivePath, true, zipArgument))
        return refuse(archivePath);
    if (target.at != std::string_view::npos && !commandArgument(folder, true, folderArgument)) return refuse(folder);

    // Fill from the later placeholder to the earlier one, so positions stay valid.
    std::string result(unzipTemplate);
    std::pair<Slot, std::string*> slots[2] = {{zip, &zipArgument}, {target, &folderArgument}};
    if (zip.at != std::string_view::npos && target.at != std::string_view::npos && zip.at < target.at)
        std::swap(slots[0], slots[1]);
    for (auto& [slot, argument] : slots)
        if (slot.at != std::string_view::npos) result.replace(slot.at, slot.length, *argument);
    const std::string notCarried = valueNotCarried(result);
    if (!notCarried.empty()) return refuse(notCarried);
    command = std::move(result);
    return true;
}

void appendOutputLine(std::string& message, std::size_t& lineLength, std::string_view line) {
    const std::string text = trimBlanks(line);
    if (text.empty()) return;
    if (lineLength <= messageLineWidth && !message.empty()) {
        message += " : ";
        lineLength += 3;
    }
    if (lineLength > messageLineWidth) {
        message += "\\n";
        lineLength = 0;
    }
    message += text;
    lineLength += text.size();
}

InstallReport installRepositoryCar(Manager& manager, const CarEntry& car, int kind, int index, std::uint8_t force) {
    InstallReport report;
    if (car.location >= 0 || car.location == notFoundLocation) return report;
    const std::optional<std::string> name = zipName(car.zipUrl);
    if (!name) return report;
    const std::string folder = carFolder(manager, folderListLocation(kind, index));
    if (folder.empty()) return report;
    // The archive is unpacked apart, so that only the car's own files reach the destination.
    const std::string scratch = makeScratchFolder(manager.configFolder);
    if (scratch.empty()) return report;

    const std::string archive = manager.configFolder + archivePrefix + archiveFileName(*name);
    // Both command lines are made before anything is fetched: a value that
    // cannot be passed to one of them leaves the car alone, and says so.
    std::string fetch, command, refusedValue;
    report.refused = fetchCommand(car.zipUrl, archive, fetch);
    const bool unpacking = !trimBlanks(manager.settings.unzipCommand).empty();
    if (report.refused.empty() && unpacking &&
        !extractorCommand(manager.settings.unzipCommand, archive, scratch, command, &refusedValue))
        report.refused = cannotPassMessage(refusedValue, "the unzip command");
    if (!report.refused.empty()) {
        (void)removeFolderTree(scratch);  // empty: it was just made
        manager.messageLine = report.refused;
        showMessage(manager);
        sleepMs(extractorPauseMs);
        return report;
    }
    // An archive left by an earlier run must not be unpacked when this fetch
    // fails: one that cannot be deleted fails the car.
    if (fileExists(archive) && deleteFile(archive) != 0) {
        (void)removeFolderTree(scratch);  // empty: it was just made
        return report;
    }
    runCommand(fetch);

    manager.messageLine.clear();
    std::size_t lineLength = 0;
    if (unpacking) {
        File output;
        (void)openCommand(output, command);  // one that cannot start reads as ended, leaving nothing
        while (!endOfFile(output)) appendOutputLine(manager.messageLine, lineLength, readLine(output));
        closeFile(output);
    }
    (void)deleteFile(archive);  // one left behind is deleted before the next fetch of its name
    placeCar(report, car, scratch, folder, force != 0);
    (void)removeFolderTree(scratch);  // one left behind only takes one of the scratch names

    if (!manager.messageLine.empty()) {
        showMessage(manager);
        sleepMs(extractorPauseMs);
    }
    return report;
}

void downloadCars(Manager& manager, std::uint8_t force) {
    const int destination = destinationPane(manager);
    const int source = 1 - destination;
    if (!isFolderPane(manager, destination)) return;
    const CarList& sourceList = manager.carLists[source];
    const std::string destinationIds = idText(manager.carLists[destination], false);
    if (force == 0 && (refused(manager, overwriteRefusal(manager, source, destination)) ||
                       refused(manager, overflowRefusal(manager, source, destination))))
        return;

    const int kind = manager.panes[destination].kind;
    const int index = manager.panes[destination].index;
    int downloaded = 0, failed = 0, overwritten = 0, leftOut = 0;
    MoveReport placing;
    std::string refused;
    for (int i = 1; i <= sourceList.count && i <= maxCarsPerList; ++i) {
        if (sourceList.cars[i].selected == 0) continue;
        const CarEntry car = sourceList.cars[i];
        manager.messageLine = "Retrieving " + car.name + "...";
        showMessage(manager);
        const InstallReport installed = installRepositoryCar(manager, car, kind, index, force);
        leftOut += installed.leftOut;
        placing.notCopied += installed.notCopied;
        if (refused.empty()) refused = installed.refused;
        loadPane(manager, destination, kind, index);
        drawArea(manager, destination, -1);
        if (occursIn(car, destinationIds)) ++overwritten;
        const std::string folder = carFolder(manager, folderListLocation(kind, index));
        if (!folder.empty() && holdsResourceFile(folder, car.id)) ++downloaded;
        else ++failed;
    }

    manager.messageLine = std::to_string(downloaded) + " cars downloaded";
    if (failed != 0) manager.messageLine += ". " + std::to_string(failed) + " failed";
    if (overwritten != 0) manager.messageLine += ". " + std::to_string(overwritten) + " overwritten";
    if (leftOut != 0) manager.messageLine += ". " + std::to_string(leftOut) + " files left out";
    manager.messageLine += moveFailuresText(manager.messageLine, placing);
    if (!refused.empty()) manager.messageLine += ". " + refused;
    showMessage(manager);
    loadPane(manager, destination, kind, index);
    drawArea(manager, destination, -1);
}
