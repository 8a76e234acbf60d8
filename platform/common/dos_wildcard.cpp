// DOS wildcard matching for the folder listings.
#include "platform/common/dos_wildcard.h"

#include <cstddef>

namespace {

// Folds the letters a-z only; accented bytes must match exactly.
char foldedCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool wildcardMatches(std::string_view pattern, std::string_view name) {
    // What a folder scan asks for, answered before matching every name.
    if (pattern == "*.*" || pattern == "*") return true;
    while (!pattern.empty()) {
        const char c = pattern.front();
        if (c == '*') {
            while (!pattern.empty() && pattern.front() == '*') pattern.remove_prefix(1);
            if (pattern.empty()) return true;
            // Tries every tail of the name, the empty one included, so "*" can also stand for
            // nothing.
            for (std::size_t skip = 0; skip <= name.size(); ++skip)
                if (wildcardMatches(pattern, name.substr(skip))) return true;
            return false;
        }
        if (c == '?') {
            if (name.empty() || name.front() == '.') {
                while (!pattern.empty() && pattern.front() == '?') pattern.remove_prefix(1);
                continue;
            }
        } else if (pattern == ".*" && name.empty()) {
            return true;
        } else if (name.empty() || foldedCase(c) != foldedCase(name.front())) {
            return false;
        }
        pattern.remove_prefix(1);
        name.remove_prefix(1);
    }
    // Characters left over once the pattern is used up mean no match.
    return name.empty();
}
