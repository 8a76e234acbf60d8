// The mapping of the program's paths (drive letters, backslashes, any letter
// case) to the system's own paths; every file operation goes through it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Backslashes become "/" and a leading drive letter and ":" become the drive's
// folder; nullopt for a drive that does not exist or a path holding a NUL.
// Letter case is left alone.
std::optional<std::string> mapPath(std::string_view path);
// A mapped path with each component that does not exist as spelled replaced by
// the first entry of its folder that matches it regardless of the case of A-Z;
// components past the first one found in neither form stay as spelled.
std::string findLetterCase(const std::string& mappedPath);
// findLetterCase for a mapped path known not to exist as spelled, asking the
// kept names of its folder first.
std::string letterCaseOfMissing(const std::string& mappedPath);
// mapPath, then letterCaseOfMissing when the path does not exist as spelled.
std::optional<std::string> resolvePath(std::string_view path);
// The folder part of a system path: "" for a bare name, "/" for the root.
std::string parentFolder(const std::string& path);
// The last name of a system path ("" when it ends in "/").
std::string lastNameOf(const std::string& path);
