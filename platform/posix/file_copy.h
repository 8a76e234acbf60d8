// Copying a file's bytes between descriptors and the copy's temporary file,
// shared by copyFile and moveFiles.
#pragma once

#include <sys/stat.h>

#include <string>

// A descriptor open for reading on a regular file (links followed), -1 otherwise.
int openRegularFile(const std::string& path, struct stat& status);
// Copies everything from `in` to `out`, both at their start, in the kernel
// where it can (copy_file_range, then sendfile); with `fault` it writes half
// and fails.
bool copyContents(int in, int out, bool fault);
// A new, empty file ".wrenbay-copy-XXXXXX" beside the target, open for
// writing: its descriptor and, in `path`, its name; -1 (and "") on failure.
int createNamedCopy(const std::string& target, std::string& path);
