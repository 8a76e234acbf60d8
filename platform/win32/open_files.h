// The table of open files and commands behind File::handle, shared by the file
// and the command operations.
#pragma once

#include "platform/common/line_buffer.h"
#include "platform/common/open_file_table.h"
#include "platform/platform.h"
#include "platform/win32/win32_api.h"

struct OpenFileEntry {
    HANDLE handle = INVALID_HANDLE_VALUE;
    FileMode mode = FileMode::textInput;
    HANDLE command = nullptr;  // the process for a command's output, else nullptr
    long long position = 0;    // next byte for binary reads and writes
    LineBuffer lines;          // unread text of a line-read file or command
};

// Takes the handle into the table and gives the file its number; false (the
// handle closed) when the table is full.
bool addOpenFile(File& file, const OpenFileEntry& entry);
// True when no further file or command can be opened.
bool openFilesFull();
// The entry behind a number, nullptr when the file is not open.
OpenFileEntry* findOpenFile(const File& file);
// Drops the entry (the caller has closed its handles) and clears the number.
void removeOpenFile(File& file);
