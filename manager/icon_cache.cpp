// Car icons from the TGA cache or freshly rendered.
#include "manager/icon_cache.h"

#include "image/tga.h"
#include "manager/car_author.h"
#include "manager/manager.h"
#include "manager/repository_fetch.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"
#include "render/icon.h"

namespace {

bool isAbsolutePath(std::string_view path) {
    if (!path.empty() && (path.front() == '\\' || path.front() == '/')) return true;
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

// The unpacker's program as one argument when the setting names it by an
// absolute path with blanks and no quotes (C:\Program Files\...), which the
// command interpreter would cut at the first blank: the shortest such path
// that names a file, as Windows itself reads an unquoted program path; the
// setting unchanged otherwise.
std::string unpackerCommand(const std::string& setting) {
    const std::string text = trimBlanks(setting);
    if (!isAbsolutePath(text)) return setting;
    const std::size_t firstBlank = text.find(' ');
    if (firstBlank == std::string::npos || fileExists(text.substr(0, firstBlank))) return setting;
    for (std::size_t end = text.find(' ', firstBlank + 1);; end = text.find(' ', end + 1)) {
        const std::string program = text.substr(0, end);
        std::string argument;
        if (fileExists(program) && !folderExists(program) && commandArgument(program, true, argument))
            return end == std::string::npos ? argument : argument + text.substr(end);
        if (end == std::string::npos) return setting;
    }
}

// Runs the configured unpacker on a packed shape; true when it left the
// unpacked file. Each value is passed as one quoted argument; one that cannot
// be passed runs nothing and goes to refused.
bool unpackShape(const std::string& unpackCommand, const std::string& shapePath, const std::string& unpackedShape,
                 std::string& refused) {
    std::string shapeArgument, outputArgument;
    if (!commandArgument(shapePath, true, shapeArgument)) refused = shapePath;
    else if (!commandArgument(unpackedShape, true, outputArgument)) refused = unpackedShape;
    if (!refused.empty()) return false;
    const std::string line = unpackerCommand(unpackCommand) + " " + shapeArgument + " " + outputArgument;
    refused = valueNotCarried(line);
    if (!refused.empty()) return false;
    // A file left by an earlier run must not pass for this car's.
    if (fileExists(unpackedShape) && deleteFile(unpackedShape) != 0) return false;
    runCommand(line);
    return fileExists(unpackedShape);
}

}  // namespace

std::string unpackedShapePath(const Manager& manager) {
    return manager.configFolder + "temp" + std::to_string(processId()) + ".3sh";
}

std::string iconFilePath(const Manager& manager, const std::string& id) {
    return manager.dataFolder + "icons\\" + lowerCase(id) + ".tga";
}

bool iconFolderExists(const Manager& manager) { return folderExists(manager.dataFolder + "icons"); }

ImageBuffer* carIcon(Manager& manager, const CarEntry& car, std::uint8_t force, std::int8_t paintJob) {
    return carIcon(manager, car, force, paintJob, iconFolderExists(manager));
}

ImageBuffer* carIcon(Manager& manager, const CarEntry& car, std::uint8_t force, std::int8_t paintJob, bool iconFolder) {
    const std::string iconFile = iconFilePath(manager, car.id);
    if (force == 0 && iconFolder && fileExists(iconFile)) return loadTga(iconFile);

    const std::string folder = carFolder(manager, car.location);
    if (folder.empty() || car.shapeFile.empty()) return nullptr;
    const std::string shapePath = folder + "\\" + car.shapeFile;
    if (!fileExists(shapePath)) return nullptr;

    const std::string ending = car.shapeFile.size() >= 4 ? lowerCase(car.shapeFile.substr(car.shapeFile.size() - 4))
                                                         : "";
    bool shapeLoaded = false;
    if (ending == ".3sh") {
        ImageBuffer* image = renderCarIcon(shapePath, paintJob, manager.dataFolder, shapeLoaded);
        // An empty icon of a file that is no shape would hide it for good.
        if (!shapeLoaded) {
            destroyImage(image);
            return nullptr;
        }
        // saveTga replaces the old icon only with a whole new one.
        if (image && iconFolder) saveTga(iconFile, image);
        return image;
    }
    if (ending == ".p3s") {
        if (manager.settings.stunpackCommand.empty()) return nullptr;
        // An outside command for every row at every repaint would stall the screen.
        if (force != 0) manager.failedUnpacks.erase(shapePath);
        else if (manager.failedUnpacks.contains(shapePath)) return nullptr;
        ImageBuffer* image = nullptr;
        std::string refused;
        const std::string unpackedShape = unpackedShapePath(manager);
        if (unpackShape(manager.settings.stunpackCommand, shapePath, unpackedShape, refused)) {
            image = renderCarIcon(unpackedShape, paintJob, manager.dataFolder, shapeLoaded);
            (void)deleteFile(unpackedShape);  // one left behind is deleted before the next unpack
        }
        if (!refused.empty()) {
            // Said once: the shape is then left alone until it is forced.
            manager.messageLine = cannotPassMessage(refused, "the stunpack command");
            drawArea(manager, messageArea, -1);
        }
        if (!shapeLoaded) {
            destroyImage(image);
            manager.failedUnpacks.insert(shapePath);
            return nullptr;
        }
        if (image && iconFolder) saveTga(iconFile, image);
        return image;
    }
    return nullptr;
}
