// Car icons from the TGA cache or freshly rendered.
#include "manager/icon_cache.h"

#include "image/tga.h"
#include "manager/car_author.h"
#include "manager/manager.h"
#include "platform/common/text_rules.h"
#include "platform/platform.h"
#include "render/icon.h"

namespace {

// Runs the configured unpacker on a packed shape; true when it left the
// unpacked file. Each value is passed as one quoted argument.
bool unpackShape(const std::string& unpackCommand, const std::string& shapePath, const std::string& unpackedShape) {
    std::string shapeArgument, outputArgument;
    if (!commandArgument(shapePath, true, shapeArgument) || !commandArgument(unpackedShape, true, outputArgument))
        return false;
    // A file left by an earlier run must not pass for this car's.
    if (fileExists(unpackedShape) && deleteFile(unpackedShape) != 0) return false;
    File command;
    // A command that cannot start reads as ended, and leaves no file.
    (void)openCommand(command, unpackCommand + " " + shapeArgument + " " + outputArgument);
    while (!endOfFile(command)) readLine(command);
    closeFile(command);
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

ImageBuffer* carIcon(Manager& manager, const CarEntry& car, std::uint8_t force, std::int8_t paintJob,
                     bool iconFolder) {
    const std::string iconFile = iconFilePath(manager, car.id);
    if (force == 0 && iconFolder && fileExists(iconFile)) return loadTga(iconFile);

    const std::string folder = carFolder(manager, car.location);
    if (folder.empty() || car.shapeFile.empty()) return nullptr;
    const std::string shapePath = folder + "\\" + car.shapeFile;
    if (!fileExists(shapePath)) return nullptr;

    const std::string ending = car.shapeFile.size() >= 4 ? lowerCase(car.shapeFile.substr(car.shapeFile.size() - 4)) : "";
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
        const std::string unpackedShape = unpackedShapePath(manager);
        if (unpackShape(manager.settings.stunpackCommand, shapePath, unpackedShape)) {
            image = renderCarIcon(unpackedShape, paintJob, manager.dataFolder, shapeLoaded);
            (void)deleteFile(unpackedShape);  // one left behind is deleted before the next unpack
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
