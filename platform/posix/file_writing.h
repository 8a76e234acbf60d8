// Writing helpers shared by the file operations: whole writes, the creation
// mask, temporary names beside a target and syncing a folder.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes every byte, at `offset` or (offset < 0) at the descriptor's position.
bool writeAll(int fd, const void* data, std::size_t count, long long offset = -1);
// The process's file creation mask.
mode_t creationMask();
// The name every temporary file begins with, so that leftovers can be found.
constexpr const char* copyNamePrefix = ".wrenbay-copy-";

// A template for mkostemp of a hidden name in the folder of `target`.
std::string temporaryBeside(const std::string& target);
// Syncs the folder that holds `path`, so that a name given there lasts.
bool syncFolderOf(const std::string& path);
// rename(2) of system paths, the kept folder names following it; false with
// errno set when it failed.
bool renameEntry(const std::string& from, const std::string& to);
