// Repository list files (".cri") in the configuration folder: finding and
// fetching a repository's cached list, telling its form, and reading the
// sectioned form into car records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "manager/manager.h"

constexpr const char* untitledCarName = "Untitled";

enum class RepositoryListForm { sectioned, idList };

struct RepositoryListFile {
    std::string path;
    RepositoryListForm form = RepositoryListForm::idList;
    std::string idText;  // the trimmed, lower-cased first line of an id list
};

// The cached list of repository r, fetched first when autoUpdate is "always",
// or when it is missing and autoUpdate is not "never"; none when no list file
// is there afterwards (or r lies outside the table).
std::optional<RepositoryListFile> openRepositoryList(Manager& manager, int r);
// Fills list `pane` from the sectioned list file at path: one car per
// "[id]" header whose id (lower-cased, cut to 4) is a car id, located at -r,
// with its name, author, zip and files[] keys. Cars beyond 300 are dropped and
// messageLine says so.
void readRepositoryList(Manager& manager, int pane, const std::string& path, int r);
// True for a lower-cased id of 1 to 4 letters a-z and digits only.
bool isCarId(std::string_view id);
// True for a files[] value that names a file inside the car's own folder: not
// empty, no "\", "/" or ":", and not "." or "..".
bool isPlainFileName(std::string_view name);
