// The program's paths in DOS's own form, the long-name functions where the
// system offers them, and the canonical form that tells two spellings apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos_services.h"

// "/" becomes "\" and "X:" alone "X:\"; nullopt for an empty path, a NUL, a
// byte below 32, or a name DOS would change: without long names a component
// beyond 8.3, a second dot, a wildcard or a character 8.3 names cannot hold
// (DOS would cut or reinterpret it and so reach another file).
std::optional<std::string> dosPath(std::string_view path);
// True when the system offers long file names (int 21h 71xxh, Windows 9x).
bool longNames();
// The int 21h function for a name operation: AH `shortFunction` without long
// names, AX 71xxh with them (`longFunction` is the low byte).
std::uint32_t nameFunction(std::uint8_t shortFunction, std::uint8_t longFunction);
// The folder part of a DOS path: "" for a bare name, "X:\" or "\" for a root,
// "X:" for a name relative to a drive's current folder.
std::string parentFolder(const std::string& path);
// The folder and a name in it joined with one backslash.
std::string inFolder(const std::string& folder, std::string_view name);
// The full canonical path (int 21h 60h, or 7160h), A-Z upper case, no
// trailing backslash but a root's; nullopt when DOS has none (no such drive).
std::optional<std::string> canonicalPath(const std::string& path);
// The DOS attributes of an existing entry (int 21h 4300h); nullopt when none.
std::optional<int> entryAttributes(const std::string& path);
// Sets them (int 21h 4301h); false when DOS refuses.
bool setEntryAttributes(const std::string& path, int attributes);
