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
// mapPath, then the letter-case rule: the kept names of the path's folder
// when there are some, else the path as spelled when it exists, else
// letterCaseOfMissing. `missing`, when given, tells that no entry of that
// name was found in any case.
std::optional<std::string> resolvePath(std::string_view path, bool* missing = nullptr);
// The folder part of a system path: "" for a bare name, "/" for the root.
std::string parentFolder(const std::string& path);
// The last name of a system path ("" when it ends in "/").
std::string lastNameOf(const std::string& path);
// Splits a system path into its folder ("" for none) and a last plain name;
// false when it ends in "/", "." or "..".
bool splitLastName(const std::string& path, std::string& folder, std::string& name);
// The folder and a name in it joined with one "/".
std::string inFolder(const std::string& folder, const std::string& name);
