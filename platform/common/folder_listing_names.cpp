// The current folder listing and nextFolderEntry, the same on every system.
#include "platform/common/folder_listing_names.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace {

unsigned char folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// The first 16 bytes of a name folded, big-endian in two words (zeros past
// its end, which no name holds, so a shorter name comes first): most names
// are told apart by one comparison of these.
struct SortKey {
    std::uint64_t high = 0, low = 0;
    std::size_t index = 0;
};

// Eight bytes with A-Z turned to a-z, all at once: a byte gets 0x20 added
// when it is at least 'A' and not above 'Z'.
std::uint64_t foldedWord(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highBits = 0x8080808080808080ULL;
    const std::uint64_t low7 = word & ~highBits;
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * ones;
    const std::uint64_t aboveZ = low7 + (0x7F - 'Z') * ones;
    const std::uint64_t upper = (atLeastA & ~aboveZ) & ~word & highBits;
    return word | (upper >> 2);
}

SortKey sortKey(const std::string& name, std::size_t index) {
    unsigned char bytes[16] = {};
    const std::size_t count = name.size() < sizeof bytes ? name.size() : sizeof bytes;
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(name[i]);
    std::uint64_t high = 0, low = 0;
    for (int i = 0; i < 8; ++i) {
        high = high << 8 | bytes[i];
        low = low << 8 | bytes[8 + i];
    }
    // Folding works on the bytes wherever they sit in the word.
    return {foldedWord(high), foldedWord(low), index};
}

// The names' indexes in listing order, in `keys` (kept between calls).
void orderNames(const std::vector<std::string>& names, std::vector<SortKey>& keys) {
    keys.clear();
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) keys.push_back(sortKey(names[i], i));
    std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return listingOrderBefore(names[a.index], names[b.index]);
    });
}

struct FolderListingState {
    std::vector<std::string> listing;  // the names of the current listing, in order
    std::size_t next = 0;
    std::vector<std::string> added;  // the names being added, "." and ".." aside
    bool dot = false, dotDot = false;
    std::vector<SortKey> order;  // of the names being listed
};

FolderListingState& listingState() {
    static FolderListingState state;
    return state;
}

const bool listingResets = addStateReset([] { listingState() = FolderListingState{}; });

}  // namespace

void sortInListingOrder(std::vector<std::string>& names) {
    std::vector<SortKey> keys;
    orderNames(names, keys);
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const SortKey& key : keys) sorted.push_back(std::move(names[key.index]));
    names = std::move(sorted);
}

bool listingOrderBefore(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (folded(a[i]) != folded(b[i])) return folded(a[i]) < folded(b[i]);
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // char_traits<char> compares as unsigned char
}

void clearFolderListing() {
    FolderListingState& state = listingState();
    state.listing.clear();
    state.next = 0;
    state.added.clear();
    state.dot = state.dotDot = false;
}

void addListedName(std::string_view name) {
    FolderListingState& state = listingState();
    if (name == ".") state.dot = true;
    else if (name == "..") state.dotDot = true;
    else state.added.emplace_back(name);
}

std::string startFolderListing() {
    (void)listingResets;
    FolderListingState& state = listingState();
    state.listing.clear();
    state.next = 0;
    if (state.dot) state.listing.emplace_back(".");
    if (state.dotDot) state.listing.emplace_back("..");
    orderNames(state.added, state.order);
    for (const SortKey& key : state.order) state.listing.push_back(std::move(state.added[key.index]));
    state.added.clear();
    state.dot = state.dotDot = false;
    return nextFolderEntry();
}

std::string nextFolderEntry() {
    FolderListingState& state = listingState();
    if (state.next >= state.listing.size()) return "";
    return state.listing[state.next++];
}
