// The program's paths (bytes, UTF-8 where they are valid) in the system's
// own form: UTF-16, backslashes, a bare drive naming its root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// "/" becomes "\" and "X:" alone becomes "X:\"; text that is not valid UTF-8
// is read as code page 437, the program's own characters. nullopt for a path
// holding a NUL, which the system would cut short and so reach another one.
std::optional<std::wstring> mapPath(std::string_view path);
// UTF-16 from the system back to the program's UTF-8.
std::string narrowText(std::wstring_view text);
// UTF-8 (else code page 437) text to UTF-16, for values that are not paths.
std::wstring wideText(std::string_view text);
// The folder part of a mapped path: "" for a bare name, "X:\" or "\" for a root,
// "X:" for a name relative to a drive's current folder.
std::wstring parentFolder(const std::wstring& path);
// The folder and a name in it joined with one backslash.
std::wstring inFolder(const std::wstring& folder, const std::wstring& name);
// The absolute form (GetFullPathName) with A-Z in upper case, for comparing
// places on the case-insensitive file system; "" when it has none.
std::wstring comparablePath(const std::wstring& path);
