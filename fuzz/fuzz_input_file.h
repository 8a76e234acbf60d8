// The files a fuzz target writes its input to: one folder per process below
// the temporary folder, removed when the fuzzer exits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tools/scratch_folder.h"

// The process's folder, made on first use and removed at exit.
inline const ScratchFolder& fuzzFolder() {
    static const ScratchFolder folder("wrenbay-fuzz-");
    return folder;
}

// Writes the size bytes at data to fuzzFolder()/name, replacing the file;
// gives its path.
inline std::string writeFuzzInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzFolder().file(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Removes fuzzFolder()/name if it is there, for inputs that leave a file out.
inline void removeFuzzInput(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove(fuzzFolder().file(name), ignored);
}
