// Fetching repository lists with curl into the configuration folder: the
// cache file's name, one URL into one file, and the refresh of one or all lists.
#pragma once

#include <string>
#include <string_view>

#include "manager/manager.h"

// The download in progress, in the configuration folder.
constexpr const char* tempListFileName = "tempcri";
constexpr const char* listFileEnding = ".cri";
constexpr std::size_t maxCacheNameLength = 8;

constexpr const char* downloadSuccessfulMessage = "Download successful";
constexpr const char* downloadFailedMessage = "Download failed";
constexpr int failedFetchPauseMs = 500;

// True for a to z and 0 to 9: the characters of cache names and car ids.
bool isLetterOrDigit(char c);

// curl's limits, so that a stalled or endless answer never holds the program
// for good: a car archive or list of the game's day is a few hundred kilobytes,
// which these fit many times over even at modem speed.
constexpr int fetchConnectTimeoutSeconds = 30;
constexpr int fetchTimeoutSeconds = 300;
constexpr long long fetchMaxBytes = 16LL * 1024 * 1024;

// The first 8 letters and digits of a repository name, lower-cased; "" for a
// name without any.
std::string repositoryCacheName(std::string_view name);
// The cache name of repository n (from 1) of the settings; "" outside the
// table. A name that an earlier repository's cache name already takes gets n
// in place of its last characters ("stuntsca" of repository 2: "stuntsc2"),
// of more of them while that too is taken.
std::string repositoryCacheName(const Manager& manager, int n);
// configFolder + cache name of repository n + ".cri".
std::string repositoryListPath(const Manager& manager, int n);

// The message for a value that cannot be passed to a program:
// "Cannot pass <value> to <program>".
std::string cannotPassMessage(std::string_view value, std::string_view program);
// The command line "curl <url> -so <file>", each value one quoted argument,
// over HTTP or HTTPS only and within the limits above; "" when it is made,
// else the message that names the value that cannot be passed.
std::string fetchCommand(std::string_view url, std::string_view file, std::string& command);
// Runs a command line (curl's, the unpacker's), reads its output to the end
// and waits for it; the caller judges success by the file it leaves alone.
void runCommand(std::string_view commandLine);
// fetchCommand, then runCommand. Returns fetchCommand's message: a value that
// cannot be passed runs nothing.
std::string fetchUrl(std::string_view url, std::string_view file);

// Fetches the list of repository n, or of every repository when n is 0,
// through configFolder + "tempcri"; a cached list is replaced only by a
// non-empty download. Reports in messageLine and redraws the message area.
void refreshRepositoryLists(Manager& manager, int n);
// The automatic update at start-up: every list when autoUpdate is "always",
// or "yes" and lastUpdate is not today; nothing for any other value.
void updateListsAtStart(Manager& manager);
