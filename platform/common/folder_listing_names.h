// The names of the current folder listing, in one fixed order on every system,
// handed out by nextFolderEntry; each backend's firstFolderEntry fills them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Forgets the current listing: until the next one starts, nextFolderEntry gives "".
void clearFolderListing();
// True when `a` comes before `b` in a listing: by name with the letters A-Z
// compared as a-z, and names equal that way by their bytes (upper case first).
// File systems list in orders of their own (Linux, NTFS, FAT and wine differ),
// so every listing is put in this one.
bool listingOrderBefore(std::string_view a, std::string_view b);
// Puts the names in listing order (fast for thousands of names).
void sortInListingOrder(std::vector<std::string>& names);
// Adds a name that passed the wildcard and the filter; "." and ".." go before
// every other name, as DOS lists them, the others in listing order.
void addListedName(std::string_view name);
// Ends the adding and starts handing out the names: the first one, "" for none.
std::string startFolderListing();
