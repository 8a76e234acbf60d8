// Reading wrenbay.cfg into the settings and rewriting it through temp.cfg,
// every line the program does not own kept as it stands.
#include "manager/settings.h"

#include <cstdint>
#include <vector>

#include "platform/common/text_rules.h"
#include "platform/platform.h"

namespace {

enum class Family { none, stunts, garage, repo, group, defaultCar, size, lastUpdate, autoUpdate };
constexpr int familyCount = 9;

bool isComment(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string::npos && line[first] == '#';
}

// The lower-cased, trimmed key of a setting line; false for comments and lines
// without "=".
bool settingKey(const std::string& line, std::string& key, std::size_t& equals) {
    equals = line.find('=');
    if (equals == std::string::npos || isComment(line)) return false;
    key = lowerCase(trimBlanks(std::string_view(line).substr(0, equals)));
    return true;
}

Family familyOf(const std::string& key) {
    if (key == "stunts" || key == "sdir" || key == "stuntsdir") return Family::stunts;
    if (key == "garage" || key == "gdir" || key == "gar") return Family::garage;
    if (key == "repo" || key == "repository") return Family::repo;
    if (key == "group") return Family::group;
    if (key == "defaultcar") return Family::defaultCar;
    if (key == "width" || key == "height") return Family::size;
    if (key == "lastupdate") return Family::lastUpdate;
    if (key == "autoupdate") return Family::autoUpdate;
    return Family::none;
}

// Splits "name|rest" at the first bar; false (nothing set) without one.
bool splitAtBar(const std::string& value, std::string& name, std::string& rest) {
    const std::size_t bar = value.find('|');
    if (bar == std::string::npos) return false;
    name = trimBlanks(std::string_view(value).substr(0, bar));
    rest = trimBlanks(std::string_view(value).substr(bar + 1));
    return true;
}

// A screen side as read; a number the 16-bit field cannot hold is invalid
// (0, as without digits) rather than wrapped round to some other size.
std::int16_t sizeSetting(const std::string& value) {
    const long long size = readWholeNumber(value);
    if (size < INT16_MIN || size > INT16_MAX) return 0;
    return static_cast<std::int16_t>(size);
}

void readSetting(Settings& settings, const std::string& key, const std::string& value) {
    if (key == "stunts" || key == "sdir" || key == "stuntsdir") {
        settings.gameFolder = value;
    } else if (key == "garage" || key == "gdir" || key == "gar") {
        if (settings.garageCount >= maxGarages) return;
        Garage& garage = settings.garages[++settings.garageCount];
        if (!splitAtBar(value, garage.name, garage.path)) {
            garage.path = value;
            garage.name = derivedGarageName(value);
        }
    } else if (key == "repo" || key == "repository") {
        if (settings.repositoryCount >= maxRepositories) return;
        Repository& repository = settings.repositories[++settings.repositoryCount];
        if (!splitAtBar(value, repository.name, repository.url)) {
            repository.url = value;
            repository.name = derivedRepositoryName(value);
        }
    } else if (key == "group") {
        if (settings.groupCount >= maxGroups) return;
        Group& group = settings.groups[++settings.groupCount];
        if (!splitAtBar(value, group.name, group.ids)) {
            group.ids = value;
            group.name = derivedGroupName(settings.groupCount);
        }
    } else if (key == "width") {
        settings.screenWidth = sizeSetting(value);
    } else if (key == "height") {
        settings.screenHeight = sizeSetting(value);
    } else if (key == "defaultcar") {
        settings.defaultCar = lowerCase(value);
    } else if (key == "unzip") {
        settings.unzipCommand = value;
    } else if (key == "lastupdate") {
        settings.lastUpdate = value;
    } else if (key == "autoupdate") {
        settings.autoUpdate = lowerCase(value);
    } else if (key == "stunpack") {
        settings.stunpackCommand = value;
    }
}

// The lines that stand for one family in the rewritten file.
std::vector<std::string> familyLines(const Settings& settings, Family family) {
    std::vector<std::string> lines;
    switch (family) {
        case Family::stunts: lines.push_back("stunts=" + settings.gameFolder); break;
        case Family::garage:
            for (int i = 1; i <= settings.garageCount && i <= maxGarages; ++i)
                lines.push_back("garage=" + settings.garages[i].name + "|" + settings.garages[i].path);
            break;
        case Family::repo:
            for (int i = 1; i <= settings.repositoryCount && i <= maxRepositories; ++i)
                lines.push_back("repo=" + settings.repositories[i].name + "|" + settings.repositories[i].url);
            break;
        case Family::group:
            for (int i = 1; i <= settings.groupCount && i <= maxGroups; ++i)
                lines.push_back("group=" + settings.groups[i].name + "|" + settings.groups[i].ids);
            break;
        case Family::defaultCar: lines.push_back("defaultcar=" + settings.defaultCar); break;
        case Family::size:
            lines.push_back("width=" + std::to_string(settings.screenWidth));
            lines.push_back("height=" + std::to_string(settings.screenHeight));
            break;
        case Family::lastUpdate: lines.push_back("lastupdate=" + todayIso()); break;
        case Family::autoUpdate: lines.push_back("autoupdate=" + settings.autoUpdate); break;
        case Family::none: break;
    }
    return lines;
}

// True when the folder lists the file (read-only included), readable or not.
bool fileListed(const std::string& path) { return !firstFolderEntry(path, listPlainAndReadOnly).empty(); }

}  // namespace

std::string derivedGarageName(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string derivedRepositoryName(std::string_view url) {
    std::string_view name = url;
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
    if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos) name = name.substr(colon + 1);
    return std::string(name);
}

std::string derivedGroupName(int index) { return "Group #" + std::to_string(index); }

void loadSettings(Manager& manager) {
    Settings& settings = manager.settings;
    const std::string path = manager.configFolder + configFileName;
    // Applied also on a first run without a file, so that its first save
    // writes the guard down instead of empty lines that switch it off.
    settings.defaultCar = defaultCarId;
    settings.autoUpdate = defaultAutoUpdate;
    if (!fileExists(path)) return;
    File file;
    if (openFile(file, path, FileMode::textInput) != 0) return;
    while (!endOfFile(file)) {
        const std::string line = readLine(file);
        std::string key;
        std::size_t equals = 0;
        if (!settingKey(line, key, equals)) continue;
        readSetting(settings, key, trimBlanks(std::string_view(line).substr(equals + 1)));
    }
    closeFile(file);
}

void saveSettings(Manager& manager) {
    const Settings& settings = manager.settings;
    const std::string path = manager.configFolder + configFileName;
    const std::string tempPath = manager.configFolder + tempConfigFileName;

    File input;
    const bool haveOld = fileExists(path) && openFile(input, path, FileMode::textInput) == 0;
    // An old file that is there but cannot be read would lose its comments
    // and command lines in a rewrite, so it is kept as it is.
    if (!haveOld && fileListed(path)) return;

    File output;
    if (openFile(output, tempPath, FileMode::textOutput) != 0) {
        closeFile(input);
        (void)deleteFile(tempPath);  // nothing to delete when it could not be made
        return;
    }
    bool good = true;
    auto write = [&](const std::string& line) {
        if (good && !writeLine(output, line)) good = false;
    };
    bool written[familyCount] = {};
    auto writeFamily = [&](Family family) {
        written[static_cast<int>(family)] = true;
        for (const std::string& line : familyLines(settings, family)) write(line);
    };

    while (haveOld && !endOfFile(input)) {
        const std::string line = readLine(input);
        std::string key;
        std::size_t equals = 0;
        const Family family = settingKey(line, key, equals) ? familyOf(key) : Family::none;
        if (family == Family::none) write(line);
        else if (!written[static_cast<int>(family)]) writeFamily(family);
    }
    for (Family family : {Family::stunts, Family::defaultCar, Family::garage, Family::repo, Family::group,
                          Family::lastUpdate, Family::autoUpdate})
        if (!written[static_cast<int>(family)]) writeFamily(family);

    closeFile(input);
    closeFile(output);
    // The old file is replaced in one step, so a replace that fails leaves it whole.
    // A temporary file left behind is truncated by the next rewrite.
    if (!good || replaceFile(tempPath, path) != 0) (void)deleteFile(tempPath);
}

std::string todayIso() {
    std::string date = localDate();  // MM-DD-YYYY
    date.resize(10, '0');
    return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
}
