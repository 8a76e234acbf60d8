// Scratch folders and direct file access for the DOS platform tests, through
// int 21h itself, so that the checks do not lean on the code they test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A fresh folder PT<n> in the root of the drive (C: unless named) for one
// test, removed with everything in it afterwards.
struct ScratchFolder {
    explicit ScratchFolder(std::string_view drive = "C:");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // The folder joined with a relative name.
    std::string at(std::string_view name) const;
    std::string path;
};

// Writes the bytes as the whole file; false when DOS refuses.
bool writeRaw(const std::string& path, std::string_view bytes);
// The whole file's bytes; "" when it cannot be opened.
std::string readRaw(const std::string& path);
bool existsRaw(const std::string& path);
// Sets the DOS attributes (int 21h 4301h).
bool setAttributes(const std::string& path, int attributes);
// Sets the attributes and tells whether DOS kept them (DOSBox keeps none on
// its drives: every file reads as archived, and the tests that need another
// attribute say so and check what they can).
bool attributeKept(const std::string& path, int attributes);
// The names in the folder (int 21h 4Eh with every attribute) that match the pattern.
std::vector<std::string> namesRaw(const std::string& folder, const std::string& pattern = "*.*");
// Removes the folder and everything in it.
void removeTree(const std::string& folder);
