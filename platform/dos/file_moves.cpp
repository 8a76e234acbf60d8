// Moving the files of one operation on DOS: a rename within one drive; across
// drives copies committed to the disk under their names before any source
// is deleted. Also the removal of a whole folder and of the temporary copies
// ("~WR*.TMP") an interrupted move left.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/common/attribute_filter.h"
#include "platform/common/dos_wildcard.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_listing.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/fault_hooks.h"
#include "platform/dos/open_files.h"
#include "platform/platform.h"

namespace {

constexpr long staleCopySeconds = 60 * 60;

// One pair of the operation with its DOS paths, once it has passed the checks.
struct Pair {
    FileMove* move = nullptr;
    std::string from, to;
    std::string source;  // canonical, for telling two spellings apart
    bool fault = false;
    bool sameDrive = false;
};

// A copy on its way, written into the temporary file beside the target.
struct Copy {
    Pair* pair = nullptr;
    std::string temporary;
};

// How often a sorted list holds the name.
std::size_t uses(const std::vector<std::string>& sorted, const std::string& name) {
    const auto range = std::equal_range(sorted.begin(), sorted.end(), name);
    return static_cast<std::size_t>(range.second - range.first);
}

// The pairs that may move: each source a file, no file reached twice.
std::vector<Pair> checkedPairs(std::span<FileMove> moves) {
    std::vector<Pair> pairs;
    std::vector<std::optional<std::string>> targets;  // canonical, of existing targets
    std::vector<std::string> sources, allTargets;     // canonical, sorted below
    for (FileMove& move : moves) {
        move.outcome = MoveOutcome::notCopied;
        const bool fault = copyFaultDue();
        const std::optional<std::string> from = dosPath(move.source);
        const std::optional<std::string> to = dosPath(move.target);
        if (!from || !to || !fileExists(*from)) continue;
        const std::optional<std::string> source = canonicalPath(*from);
        const std::optional<std::string> target = canonicalPath(*to);
        if (!source || !target) continue;
        const std::optional<int> attributes = entryAttributes(*to);
        // A read-only target stays, as DOS keeps it from being deleted.
        if (attributes && (*attributes & (folderAttribute | readOnlyAttribute))) continue;
        if (creationBlocked(*to)) continue;
        pairs.push_back(Pair{&move, *from, *to, *source, fault, (*source)[0] == (*target)[0]});
        targets.push_back(attributes ? target : std::nullopt);
        sources.push_back(*source);
        allTargets.push_back(*target);
    }
    std::sort(sources.begin(), sources.end());
    std::sort(allTargets.begin(), allTargets.end());
    // A file reached twice (one file under two spellings included) could be
    // copied onto itself or replaced before it moves: such pairs stay.
    std::vector<Pair> usable;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::optional<std::string> target = canonicalPath(pairs[i].to);
        const bool shared = uses(sources, pairs[i].source) > 1 || (target && uses(allTargets, *target) > 1) ||
                            (targets[i] && uses(sources, *targets[i]) != 0);
        if (!shared) usable.push_back(pairs[i]);
    }
    return usable;
}

// A rename within the drive, the old target going first (DOS renames onto no
// existing name); the source stays whole if it fails.
bool renameInPlace(const Pair& pair) {
    if (pair.fault || !pair.sameDrive || deletionBlocked(pair.from)) return false;
    if (entryAttributes(pair.to) && deleteFile(pair.to) != 0) return false;
    return renameFile(pair.from, pair.to) == 0;
}

bool writeCopy(Copy& copy) {
    int error = 0;
    const int in = openHandle(copy.pair->from, OpenAction::existing, accessRead, error);
    if (in < 0) return false;
    const int out = createTemporaryIn(parentFolder(copy.pair->to), copy.temporary);
    bool good = out >= 0 && copyHandleContents(in, out, copy.pair->fault) && commitHandle(out);
    closeHandle(in);
    if (out >= 0) closeHandle(out);
    return good;
}

void discardCopy(Copy& copy) {
    if (!copy.temporary.empty()) (void)deleteFile(copy.temporary);  // a stale one goes at a later clean-up
    copy.temporary.clear();
    copy.pair = nullptr;
}

// Seconds since 1980 of DOS's packed date and time.
long dosSeconds(std::uint16_t date, std::uint16_t time) {
    const int year = 1980 + (date >> 9), month = date >> 5 & 15, day = date & 31;
    // Days from civil dates (March-based years), relative to 1980-01-01.
    const int y = year - (month <= 2);
    const int era = y / 400, yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long days = era * 146097L + yearOfEra * 365L + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 723180L;
    return days * 86400 + (time >> 11) * 3600L + (time >> 5 & 63) * 60L + (time & 31) * 2L;
}

long nowSeconds() {
    RealModeRegisters date{}, time{};
    date.eax = 0x2A00;
    dosCall(date);
    time.eax = 0x2C00;
    dosCall(time);
    const auto packedDate = static_cast<std::uint16_t>((date.ecx - 1980) << 9 | (date.edx >> 8 & 15) << 5 |
                                                       (date.edx & 31));
    const auto packedTime = static_cast<std::uint16_t>((time.ecx >> 8 & 31) << 11 | (time.ecx & 63) << 5 |
                                                       (time.edx >> 8 & 63) / 2);
    return dosSeconds(packedDate, packedTime);
}

// The entries of a folder gathered first, as one search runs at a time.
std::vector<FoundEntry> entriesOf(const std::string& folder) {
    std::vector<FoundEntry> entries;
    listFolder(folder, [&](const FoundEntry& entry) {
        if (entry.name != "." && entry.name != "..") entries.push_back(entry);
    });
    return entries;
}

}  // namespace

void moveFiles(std::span<FileMove> moves) {
    std::vector<Pair> pairs = checkedPairs(moves);
    std::vector<Copy> copies;
    for (Pair& pair : pairs) {
        if (renameInPlace(pair)) pair.move->outcome = MoveOutcome::moved;
        else copies.push_back(Copy{&pair, {}});
    }
    for (Copy& copy : copies)
        if (!writeCopy(copy)) discardCopy(copy);
    for (Copy& copy : copies) {
        if (!copy.pair) continue;
        if (replaceFile(copy.temporary, copy.pair->to) != 0) {
            discardCopy(copy);
            continue;
        }
        copy.temporary.clear();
    }
    // Only now is each copy known to be on the disk under its name.
    for (Copy& copy : copies) {
        if (!copy.pair) continue;
        copy.pair->move->outcome = deleteFile(copy.pair->from) == 0 ? MoveOutcome::moved : MoveOutcome::notDeleted;
    }
}

int removeFolderTree(std::string_view path) {
    const std::optional<std::string> folder = dosPath(path);
    if (!folder) return dosFileNotFound;
    const std::optional<int> attributes = entryAttributes(*folder);
    if (!attributes) return dosPathNotFound;
    if (!(*attributes & folderAttribute)) return dosPathNotFound;
    int result = 0;
    for (const FoundEntry& entry : entriesOf(*folder)) {
        const std::string inside = inFolder(*folder, entry.name);
        if (entry.attributes & folderAttribute) {
            const int error = removeFolderTree(inside);
            if (error != 0) result = error;
            continue;
        }
        if (entry.attributes & (readOnlyAttribute | hiddenAttribute | systemAttribute)) setEntryAttributes(inside, 0);
        const int error = deleteFile(inside);
        if (error != 0) result = error;
    }
    setEntryAttributes(*folder, folderAttribute);
    RealModeRegisters r{};
    if (!dosNameCall(nameFunction(0x3A, 0x3A), *folder, r) && result == 0) result = dosError(r);
    return result;
}

void removeStaleCopies(std::string_view folder) {
    const std::optional<std::string> path = dosPath(folder);
    if (!path) return;
    const long now = nowSeconds();
    for (const FoundEntry& entry : entriesOf(*path)) {
        // A younger one may belong to a move still under way.
        if ((entry.attributes & folderAttribute) || !wildcardMatches(temporaryFilePattern, entry.name)) continue;
        if (now - dosSeconds(entry.date, entry.time) > staleCopySeconds) (void)deleteFile(inFolder(*path, entry.name));
    }
}
