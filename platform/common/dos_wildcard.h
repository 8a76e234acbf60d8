// The DOS wildcard rules of the folder listings, shared by every backend's
// file system.
#pragma once

#include <string_view>

// "*" any run of characters, "?" one character other than "." (or none at a
// "." or the end), a final ".*" also matches a name without one; letters A-Z
// match regardless of case.
bool wildcardMatches(std::string_view pattern, std::string_view name);
