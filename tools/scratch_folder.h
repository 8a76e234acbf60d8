// A fresh temporary folder for one test's, bench's or fuzz run's files.
#pragma once

#include <filesystem>
#include <string>

// A fresh, uniquely named folder below the system's temporary folder (its
// name starts with prefix), removed with everything in it when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "wrenbay-");
    // The same below another folder (a tmpfs such as /dev/shm, say).
    ScratchFolder(const std::string& prefix, const std::filesystem::path& base);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder itself, without a trailing separator.
    const std::string& path() const { return path_; }
    // The same folder, for joining with `/`.
    std::filesystem::path root() const { return path_; }
    // path(), the system's separator and relative, with the folders on the way created.
    std::string folder(const std::string& relative) const;
    // path() + "/" + name; nothing is created.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
