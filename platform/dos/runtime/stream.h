// The stream behind FILE: a buffer in front of a sink, with DOS's CR LF line
// ends when the stream is a text stream of DOS.
#pragma once

#include <stddef.h>
#include <stdio.h>

// Writes the bytes; the number written (fewer, or -1, on an error).
using StreamWrite = long (*)(void* context, const char* bytes, size_t count);

enum class LineEnds { lineFeed, crLf, system };  // system: CR LF where systemLineEndsCrLf()

struct WrenbayFile {
    StreamWrite write = nullptr;
    void* context = nullptr;
    int bufferMode = _IOFBF;  // _IOFBF, _IOLBF or _IONBF
    LineEnds lineEnds = LineEnds::lineFeed;
    bool error = false;
    char* buffer = nullptr;
    size_t capacity = 0, used = 0;
};

// Sets a stream up on a sink with a buffer of its own (ignored for _IONBF).
void streamInitialize(FILE& stream, StreamWrite write, void* context, int bufferMode, LineEnds lineEnds, char* buffer,
                      size_t capacity);
