// Every entry of a folder as DOS's search gives it, with its attributes and
// the time it was last written; the listing operations pick from them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct FoundEntry {
    std::string name;
    int attributes = 0;
    std::uint16_t date = 0, time = 0;  // DOS's packed date and time
};

// Calls `take` with each entry of the folder ("" the current one), "." and
// ".." included where DOS gives them. The calls of `take` must not search
// themselves: DOS keeps one search's place in the transfer buffer.
void listFolder(const std::string& folder, const std::function<void(const FoundEntry&)>& take);
