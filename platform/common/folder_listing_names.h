// The names of the current folder listing, in the order DOS gives them, handed
// out by nextFolderEntry; each backend's firstFolderEntry fills them.
#pragma once

#include <string>
#include <string_view>

// Forgets the current listing: until the next one starts, nextFolderEntry gives "".
void clearFolderListing();
// Adds a name that passed the wildcard and the filter; "." and ".." go before
// every other name, as DOS lists them, the others keep the order they came in.
void addListedName(std::string_view name);
// Ends the adding and starts handing out the names: the first one, "" for none.
std::string startFolderListing();
