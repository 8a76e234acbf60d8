// A fresh folder under the system's temporary folder for one test, removed
// with everything in it afterwards; paths in the program's form (UTF-8,
// backslashes).
#pragma once

#include <string>
#include <string_view>

struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The folder joined with a relative name.
    std::string at(std::string_view name) const;
    std::string path;
};

// Writes the bytes as the whole file, through the system directly.
bool writeRaw(const std::string& path, std::string_view bytes);
// The whole file's bytes, read through the system directly; "" when missing.
std::string readRaw(const std::string& path);
// Sets the file's attributes through the system (FILE_ATTRIBUTE_*).
bool setAttributes(const std::string& path, unsigned attributes);
// The names in a folder, system-listed, that begin with the prefix.
int countEntriesStartingWith(const std::string& folder, std::string_view prefix);
