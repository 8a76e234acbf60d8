// Path mapping: drive letters to folders, backslashes to "/", and the letter
// case of existing entries found when a path does not exist as spelled.
#include "platform/posix/native_path.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "platform/common/text_rules.h"
#include "platform/platform.h"
#include "platform/posix/folder_names.h"

namespace {

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::optional<std::string> driveFolder(char letter) {
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    const std::string variable = std::string("WRENBAY_DRIVE_") + upper;
    if (const char* value = std::getenv(variable.c_str()); value && *value) return std::string(value);
    switch (upper) {
        case 'C':
            if (const char* home = std::getenv("HOME"); home && *home) return std::string(home);
            return std::nullopt;
        case 'D': return std::string("/media");
        case 'E': return std::string("/mnt");
        default: return std::nullopt;
    }
}

bool entryExists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The name as the folder spells it regardless of case, or as given when it
// has no such entry; nullopt when the folder cannot be listed.
std::optional<std::string> spellingIn(const std::string& folder, const std::string& name) {
    const FolderEntryLookup lookup = folderEntryIgnoringCase(folder, name);
    if (!lookup.folderFound) return std::nullopt;
    return lookup.entry.value_or(name);
}

}  // namespace

std::optional<std::string> mapPath(std::string_view path) {
    // The system would read a NUL as the end of the path and reach another one.
    if (path.find('\0') != std::string_view::npos) return std::nullopt;
    std::string text(path);
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.size() < 2 || text[1] != ':' || !isDriveLetter(text[0])) return text;
    std::optional<std::string> root = driveFolder(text[0]);
    if (!root) return std::nullopt;
    std::string base = *root;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::size_t restStart = 2;
    while (restStart < text.size() && text[restStart] == '/') ++restStart;
    if (restStart == text.size()) return base;
    return joined(base, text.substr(restStart));
}

std::string findLetterCase(const std::string& mappedPath) {
    const bool absolute = !mappedPath.empty() && mappedPath.front() == '/';
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= mappedPath.size();) {
        std::size_t end = mappedPath.find('/', start);
        if (end == std::string::npos) end = mappedPath.size();
        if (end > start) parts.push_back(mappedPath.substr(start, end - start));
        start = end + 1;
    }
    auto prefixOf = [&](std::size_t count) {
        std::string prefix = absolute ? "/" : "";
        for (std::size_t i = 0; i < count; ++i) prefix = joined(prefix, parts[i]);
        return prefix;
    };

    // Usually only the last part or two differ in case, so find the deepest
    // part that exists as spelled before listing any folder.
    std::size_t known = parts.size();
    while (known > 0 && !entryExists(prefixOf(known))) --known;
    std::string result = prefixOf(known);
    for (std::size_t i = known; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const std::string spelled = joined(result, part);
        if (part == "." || part == ".." || (i > known && entryExists(spelled))) {
            result = spelled;
            continue;
        }
        if (const FolderEntryLookup match = folderEntryIgnoringCase(result, part); match.entry) {
            result = joined(result, *match.entry);
            continue;
        }
        for (std::size_t j = i; j < parts.size(); ++j) result = joined(result, parts[j]);
        break;
    }
    return result;
}

std::string letterCaseOfMissing(const std::string& mappedPath) {
    // Usually the folder is there and only the last name is new or differs
    // in case: the folder's kept names answer that with one status call.
    std::string folder, name;
    if (splitLastName(mappedPath, folder, name))
        if (const std::optional<std::string> spelled = spellingIn(folder, name)) return joined(folder, *spelled);
    return findLetterCase(mappedPath);
}

std::optional<std::string> resolvePath(std::string_view path, bool* missing) {
    if (missing) *missing = false;
    std::optional<std::string> mapped = mapPath(path);
    if (!mapped || mapped->empty()) return mapped;
    // A folder whose names are kept answers with one status call of it; any
    // other is asked for the name as spelled, and listed only when it is not there.
    std::string folder, name;
    if (splitLastName(*mapped, folder, name)) {
        if (const std::optional<FolderEntryLookup> kept = keptFolderEntry(folder, name)) {
            if (missing) *missing = !kept->entry;
            return !kept->entry || *kept->entry == name ? *mapped : inFolder(folder, *kept->entry);
        }
    }
    if (entryExists(*mapped)) return mapped;
    std::string found = letterCaseOfMissing(*mapped);
    if (missing) *missing = found == *mapped;
    return found;
}

std::string parentFolder(const std::string& path) {
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') --end;
    const std::size_t slash = path.rfind('/', end - 1);
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool splitLastName(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    folder = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
    return true;
}

std::string inFolder(const std::string& folder, const std::string& name) { return joined(folder, name); }

std::string lastNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string nativePath(std::string_view path) { return resolvePath(path).value_or(std::string()); }
