// The current folder changed for one test and always changed back.
#pragma once

#include <filesystem>

// Makes `folder` the current folder; the one before becomes current again when
// the guard goes, however the test leaves its scope.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};
