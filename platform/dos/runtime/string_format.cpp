// snprintf and its family: formatting into a caller's buffer.
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>

#include "platform/dos/runtime/format.h"

namespace {

// Collects the output of formatTo in a caller's buffer, cutting off what does not fit. The context
// is a cursor that bufferSink moves forward while the remaining room shrinks; vsnprintf sets it up
// and ends the text, and the other functions pass through it.
struct Buffer {
    char* text;
    size_t room;  // bytes that may still be written, the final zero excluded
};

void bufferSink(void* context, const char* text, size_t length) {
    Buffer& b = *static_cast<Buffer*>(context);
    const size_t n = length < b.room ? length : b.room;
    for (size_t i = 0; i < n; ++i) b.text[i] = text[i];
    b.text += n;
    b.room -= n;
}

}  // namespace

extern "C" {

int vsnprintf(char* __restrict text, size_t size, const char* __restrict format, va_list arguments) noexcept {
    Buffer b{text, size ? size - 1 : 0};
    const int n = formatTo(bufferSink, &b, format, arguments);
    // The cursor stands behind the last byte stored: with size 4, "hello" leaves "hel" and this
    // zero. With size 0 nothing is written.
    if (size) *b.text = 0;
    return n;
}

int snprintf(char* __restrict text, size_t size, const char* __restrict format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    const int n = vsnprintf(text, size, format, arguments);
    va_end(arguments);
    return n;
}

int vsprintf(char* __restrict text, const char* __restrict format, va_list arguments) noexcept {
    // The size is only nominal, so the caller must provide room for the whole text and its zero.
    return vsnprintf(text, INT_MAX, format, arguments);
}

int sprintf(char* __restrict text, const char* __restrict format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    const int n = vsnprintf(text, INT_MAX, format, arguments);
    va_end(arguments);
    return n;
}

}  // extern "C"
