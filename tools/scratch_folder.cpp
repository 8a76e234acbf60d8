// Temporary folders for fixtures, made and removed with the standard library.
#include "tools/scratch_folder.h"

#include <random>
#include <system_error>

ScratchFolder::ScratchFolder(const std::string& prefix)
    : ScratchFolder(prefix, std::filesystem::temp_directory_path()) {}

ScratchFolder::ScratchFolder(const std::string& prefix, const std::filesystem::path& base) {
    namespace fs = std::filesystem;
    std::random_device random;
    for (;;) {
        const fs::path candidate = base / (prefix + std::to_string(random()) + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            path_ = candidate.string();
            return;
        }
        if (error && !fs::exists(candidate)) {
            path_ = candidate.string();  // unusable temporary folder: users fail on their own files
            return;
        }
    }
}

ScratchFolder::~ScratchFolder() {
    // A test may have taken the write permission away to provoke a failure.
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

std::string ScratchFolder::folder(const std::string& relative) const {
    const std::filesystem::path full = std::filesystem::path(path_) / relative;
    std::error_code error;
    std::filesystem::create_directories(full, error);
    return full.string();
}
