// The table of open files and commands behind File::handle, shared by the file
// and the command operations.
#pragma once

#include <sys/types.h>

#include "platform/common/line_buffer.h"
#include "platform/common/open_file_table.h"
#include "platform/platform.h"

struct OpenFileEntry {
    int fd = -1;
    FileMode mode = FileMode::textInput;
    pid_t command = -1;      // the child for a command's output, else -1
    long long position = 0;  // next byte for binary reads and writes
    LineBuffer lines;        // unread text of a line-read file or command
};

// Takes the descriptor into the table and gives the file its handle; false
// (the descriptor closed) when the table is full.
bool addOpenFile(File& file, const OpenFileEntry& entry);
// True when no further file or command can be opened.
bool openFilesFull();
// The entry behind a handle, nullptr when the file is not open.
OpenFileEntry* findOpenFile(const File& file);
// Drops the entry (the caller has closed its descriptor) and clears the handle.
void removeOpenFile(File& file);
