// The Windows build's argument recorder (argument_recorder.cpp beside it):
// where it is, copies of it under the names of the tools it stands in for,
// and the arguments it recorded.
#pragma once

#ifdef _WIN32
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::filesystem::path recorderProgram() {
    return std::filesystem::path(WRENBAY_BUILD_DIR "/tests/stand-ins/argument_recorder.exe").make_preferred();
}

// A copy of the recorder as file (its folders made).
inline void copyRecorderTo(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(recorderProgram(), file, std::filesystem::copy_options::overwrite_existing);
}

// The arguments of the recorder's last run into this file; {"<none>"} when it did not run.
inline std::vector<std::string> recordedArguments(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {"<none>"};
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> arguments;
    for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(bytes.substr(start, end - start));
    return arguments;
}
#endif
