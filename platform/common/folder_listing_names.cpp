// The current folder listing and nextFolderEntry, the same on every system.
#include "platform/common/folder_listing_names.h"

#include <cstddef>
#include <vector>

#include "platform/platform.h"

namespace {

std::vector<std::string> listing;  // the names of the current listing, in order
std::size_t listingNext = 0;
std::vector<std::string> added;    // the names being added, "." and ".." aside
bool dot = false, dotDot = false;

}  // namespace

void clearFolderListing() {
    listing.clear();
    listingNext = 0;
    added.clear();
    dot = dotDot = false;
}

void addListedName(std::string_view name) {
    if (name == ".") dot = true;
    else if (name == "..") dotDot = true;
    else added.emplace_back(name);
}

std::string startFolderListing() {
    listing.clear();
    listingNext = 0;
    if (dot) listing.emplace_back(".");
    if (dotDot) listing.emplace_back("..");
    listing.insert(listing.end(), added.begin(), added.end());
    added.clear();
    dot = dotDot = false;
    return nextFolderEntry();
}

std::string nextFolderEntry() {
    if (listingNext >= listing.size()) return "";
    return listing[listingNext++];
}
