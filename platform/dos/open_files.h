// The table of open files and commands behind File::handle, shared by the
// file and the command operations of the DOS backend.
#pragma once

#include <string>

#include "platform/common/line_buffer.h"
#include "platform/common/open_file_table.h"
#include "platform/platform.h"

struct OpenFileEntry {
    int handle = -1;  // the DOS handle
    FileMode mode = FileMode::textInput;
    bool command = false;    // a command's captured output, deleted at close
    std::string outputPath;  // that output's temporary file
    long long position = 0;  // next byte for binary reads and writes
    LineBuffer lines;        // unread text of a line-read file or command
};

// Closes a DOS handle (int 21h 3Eh).
void closeHandle(int handle);
// Takes the entry into the table and gives the file its number; false (the
// handle closed) when the table is full.
bool addOpenFile(File& file, const OpenFileEntry& entry);
bool openFilesFull();
OpenFileEntry* findOpenFile(const File& file);
void removeOpenFile(File& file);
