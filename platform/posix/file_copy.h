// Copying a file's bytes between descriptors and the copy's temporary file,
// shared by copyFile and moveFiles.
#pragma once

#include <sys/stat.h>

#include <string>

// The name every temporary copy begins with, so that leftovers can be found.
constexpr const char* copyNamePrefix = ".wrenbay-copy-";

// A descriptor open for reading on a regular file (links followed), -1 otherwise.
int openRegularFile(const std::string& path, struct stat& status);
// The permissions of a new file: 0666 less the process's umask.
mode_t newFileMode();
// Copies everything from `in` to `out`, both at their start, in the kernel
// where it can (copy_file_range, then sendfile); with `fault` it writes half
// and fails.
bool copyContents(int in, int out, bool fault);
// A new, empty file "<folder>/.wrenbay-copy-XXXXXX" open for writing; its
// descriptor and, in `path`, its name; -1 on failure.
int createNamedCopy(const std::string& folder, std::string& path);
// The path of an entry in a folder ("" for the current folder).
std::string inFolder(const std::string& folder, const std::string& name);
