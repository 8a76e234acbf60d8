// Fetching repository lists with curl: cache names, fetchUrl and the refresh
// of one or all lists through the temporary file "tempcri".
#include "manager/repository_fetch.h"

#include <algorithm>
#include <vector>

#include "manager/screen_areas.h"
#include "manager/settings.h"
#include "manager/screen_geometry.h"
#include "platform/platform.h"

namespace {

char lowerLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool repositoryInTable(int n) { return n >= 1 && n <= maxRepositories; }

void showMessage(Manager& manager) { drawArea(manager, messageArea, -1); }

// One repository r of a refresh; allMode changes only the reporting.
void refreshOne(Manager& manager, int r, bool allMode) {
    const Repository& repository = manager.settings.repositories[r];
    manager.messageLine = "Retrieving list for " + repository.name + "...";
    showMessage(manager);

    const std::string temp = manager.configFolder + tempListFileName;
    // A list left by an earlier fetch must not pass for this one's: when it
    // cannot be deleted, nothing is fetched and the fetch counts as failed.
    const bool tempCleared = !fileExists(temp) || deleteFile(temp) == 0;
    const std::string target = repositoryListPath(manager, r);
    const std::string refused = tempCleared ? fetchUrl(repository.url, temp) : "";

    // The cached list is replaced in one step, so a replace that fails
    // leaves it as it was, and the fetch counts as failed.
    if (tempCleared && fileExists(temp) && fileLength(temp) != 0 && replaceFile(temp, target) == 0) {
        if (!allMode) manager.messageLine = downloadSuccessfulMessage;
        return;
    }
    manager.messageLine = downloadFailedMessage;
    if (!refused.empty()) manager.messageLine += ". " + refused;
    if (allMode) {
        showMessage(manager);
        sleepMs(failedFetchPauseMs);
    }
}

}  // namespace

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::string repositoryCacheName(std::string_view name) {
    std::string result;
    for (const char c : name) {
        if (result.size() >= maxCacheNameLength) break;
        const char lower = lowerLetter(c);
        if (isLetterOrDigit(lower)) result += lower;
    }
    return result;
}

std::string repositoryCacheName(const Manager& manager, int n) {
    if (!repositoryInTable(n)) return "";
    // The names of repositories 1 to n in turn: each one taken by an earlier
    // repository makes way, so that two lists never share one cache file.
    std::vector<std::string> taken;
    auto isTaken = [&taken](const std::string& name) {
        return std::find(taken.begin(), taken.end(), name) != taken.end();
    };
    for (int r = 1; r <= n; ++r) {
        std::string name = repositoryCacheName(manager.settings.repositories[r].name);
        if (isTaken(name)) {
            // The number in place of the last characters, and of one more
            // for as long as that too is an earlier repository's name.
            const std::string plain = name, number = std::to_string(r);
            for (std::size_t keep = std::min(plain.size(), maxCacheNameLength - number.size());; --keep) {
                name = plain.substr(0, keep) + number;
                if (!isTaken(name) || keep == 0) break;
            }
        }
        taken.push_back(name);
    }
    return taken.back();
}

std::string repositoryListPath(const Manager& manager, int n) {
    return manager.configFolder + repositoryCacheName(manager, n) + listFileEnding;
}

std::string cannotPassMessage(std::string_view value, std::string_view program) {
    return "Cannot pass " + std::string(value) + " to " + std::string(program);
}

std::string fetchCommand(std::string_view url, std::string_view file, std::string& command) {
    command.clear();
    std::string urlArgument, fileArgument;
    if (!commandArgument(url, false, urlArgument)) return cannotPassMessage(url, "curl");
    if (!commandArgument(file, true, fileArgument)) return cannotPassMessage(file, "curl");
    // -f: an error answer of the server writes nothing, so it never passes for
    // a list; -g: brackets and braces in a URL are not curl's patterns; --proto:
    // a list's zip=file:///dev/zero must not read the local machine.
    const std::string limits = " --proto =http,https --connect-timeout " + std::to_string(fetchConnectTimeoutSeconds) +
                               " --max-time " + std::to_string(fetchTimeoutSeconds) + " --max-filesize " +
                               std::to_string(fetchMaxBytes);
    const std::string line = "curl -g -f" + limits + " " + urlArgument + " -so " + fileArgument;
    const std::string notCarried = valueNotCarried(line);
    if (!notCarried.empty()) return cannotPassMessage(notCarried, "curl");
    command = line;
    return "";
}

void runCommand(std::string_view commandLine) {
    File command;
    // A command that cannot start reads as ended, and leaves no file: the caller sees it fail.
    (void)openCommand(command, commandLine);
    while (!endOfFile(command)) readLine(command);
    closeFile(command);
}

std::string fetchUrl(std::string_view url, std::string_view file) {
    std::string line;
    const std::string refused = fetchCommand(url, file, line);
    if (refused.empty()) runCommand(line);
    return refused;
}

void refreshRepositoryLists(Manager& manager, int n) {
    const bool allMode = n == 0;
    if (allMode) {
        const int count = manager.settings.repositoryCount;
        for (int r = 1; r <= count && r <= maxRepositories; ++r) refreshOne(manager, r, true);
        manager.messageLine.clear();
    } else if (repositoryInTable(n)) {
        refreshOne(manager, n, false);
    }
    showMessage(manager);
}

void updateListsAtStart(Manager& manager) {
    const Settings& s = manager.settings;
    if (s.autoUpdate == "always" || (s.autoUpdate == "yes" && s.lastUpdate != todayIso()))
        refreshRepositoryLists(manager, 0);
}
