// Downloading the cars that a repository offers: the guards, fetching each
// car's zip archive with curl and unpacking it with the configured extractor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "manager/manager.h"

// The local name of a downloaded archive is this prefix and the zip name, so
// that no zip name can equal a file the program keeps in the configuration
// folder (wrenbay.cfg, temp.cfg, tempcri, the cached lists).
constexpr const char* archivePrefix = "download-";
constexpr int extractorPauseMs = 200;
// Archives are unpacked into "unpack-<n>" of the configuration folder, the
// first n that is free.
constexpr const char* scratchFolderPrefix = "unpack-";
constexpr int maxScratchFolders = 1000;
constexpr std::size_t messageLineWidth = 100;

// The text after the last "/" of a zip URL; none without a "/", or for a name
// that holds "\" or is empty, "." or "..".
std::optional<std::string> zipName(std::string_view zipUrl);
// The downloaded archive's local file name (after "download-"): the zip name
// with every character other than letters, digits, ".", "-" and "_" made "_".
std::string archiveFileName(std::string_view zipName);
// The extractor's command line: the first "$zipfile" of the template replaced
// by the archive path and the first "$targetdir" by the folder, each as one
// quoted argument (quotes written around a placeholder are replaced with it).
// Placeholders are found in the template only, never inside an inserted
// value. false when a value that is needed cannot be passed; that value then
// goes to refusedValue when one is given.
bool extractorCommand(std::string_view unzipTemplate, std::string_view archivePath, std::string_view folder,
                      std::string& command, std::string* refusedValue = nullptr);
// Joins one output line of the extractor to messageLine: trimmed, skipped when
// empty, after " : " while the line length is 100 or less, else after "\n".
void appendOutputLine(std::string& message, std::size_t& lineLength, std::string_view line);

// Downloads the selected cars of the source (repository) pane into the
// destination folder pane: refuses overwriting and more than 32 cars in the
// game folder unless forced, fetches, unpacks and places each car, reloads the
// destination and reports the downloaded, failed and overwritten counts, the
// archives' other files left out, the files that could not be copied and the
// first value that could not be passed to a command.
void downloadCars(Manager& manager, std::uint8_t force);
// What installing one car left out: the files of its archive that were not
// placed (another car's, a read-me, sub-folders' files) and the car's files
// that could not be copied into the destination.
// refused names a value that curl or the extractor could not be given, in
// which case nothing was fetched or run.
struct InstallReport {
    int leftOut = 0;
    int notCopied = 0;
    std::string refused;
};
// Fetches one repository car's archive into the configuration folder, runs the
// extractor into a fresh scratch folder there, moves the files that the folder
// scan gives to the car's id into the folder of (kind, index) (kind 0 the game
// folder, else garage index; a car of that id already there is replaced only
// with force), shows the extractor's output in messageLine and deletes the
// archive and the scratch folder. A car not offered by a repository, or
// without a usable zip name, is skipped; when a value cannot be passed to curl
// or the extractor, nothing is fetched and messageLine says which.
InstallReport installRepositoryCar(Manager& manager, const CarEntry& car, int kind, int index, std::uint8_t force);
