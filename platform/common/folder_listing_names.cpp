// The current folder listing and nextFolderEntry, the same on every system.
#include "platform/common/folder_listing_names.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/platform.h"

namespace {

std::vector<std::string> listing;  // the names of the current listing, in order
std::size_t listingNext = 0;
std::vector<std::string> added;    // the names being added, "." and ".." aside
bool dot = false, dotDot = false;

unsigned char folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

bool listingOrderBefore(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (folded(a[i]) != folded(b[i])) return folded(a[i]) < folded(b[i]);
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // char_traits<char> compares as unsigned char
}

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
    std::sort(added.begin(), added.end(), listingOrderBefore);
    listing.insert(listing.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    added.clear();
    dot = dotDot = false;
    return nextFolderEntry();
}

std::string nextFolderEntry() {
    if (listingNext >= listing.size()) return "";
    return listing[listingNext++];
}
