// Standard output and standard error on the DOS handles 1 and 2 (line
// buffered and unbuffered), as text streams on DOS; the stream functions.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "platform/dos/runtime/format.h"
#include "platform/dos/runtime/stream.h"
#include "platform/dos/runtime/system.h"

namespace {

// Carries output from the C stream functions to the system's write call. Text goes through
// putBytes, which splits it at line feeds and writes the line ends the stream asks for, then
// through putPlain, which buffers it or sends it on, and finally through sinkAll, which calls the
// stream's write function. A failure there sets the stream's error flag, which stays set until
// clearerr. The printf family enters the same path through streamSink.
long handleWrite(void* context, const char* bytes, size_t count) {
    return systemWrite(*static_cast<const int*>(context), bytes, count);
}

// The streams keep the addresses of these as their context and handleWrite reads the handle
// through them, so they must live as long as the streams.
const int outputHandle = 1, errorHandle = 2;
char outputBuffer[BUFSIZ];

// Constant-initialized, so that static constructors may already print.
constinit FILE standardOutput{handleWrite,
                              const_cast<int*>(&outputHandle),
                              _IOLBF,
                              LineEnds::system,
                              false,
                              outputBuffer,
                              sizeof outputBuffer,
                              0};
constinit FILE standardError{handleWrite, const_cast<int*>(&errorHandle),
                             _IONBF,      LineEnds::system,
                             false,       nullptr,
                             0,           0};

// Asked at each line end rather than stored, so a stream set to system follows what the system
// layer answers at that moment.
bool crLf(const FILE& stream) {
    return stream.lineEnds == LineEnds::crLf || (stream.lineEnds == LineEnds::system && systemLineEndsCrLf());
}

// A sink may take fewer bytes than offered, so the rest is offered again. A result of 0 counts as
// an error, since repeating it could loop forever.
bool sinkAll(FILE& stream, const char* bytes, size_t count) {
    while (count) {
        const long n = stream.write(stream.context, bytes, count);
        if (n <= 0) {
            stream.error = true;
            return false;
        }
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

bool flushBuffer(FILE& stream) {
    const size_t used = stream.used;
    // Emptied before the write, so after a failure the buffered bytes are dropped and not sent a
    // second time.
    stream.used = 0;
    return sinkAll(stream, stream.buffer, used);
}

// Puts bytes that hold no line end into the buffer or straight to the sink.
bool putPlain(FILE& stream, const char* bytes, size_t count) {
    if (stream.bufferMode == _IONBF || !stream.buffer) return sinkAll(stream, bytes, count);
    if (stream.used + count > stream.capacity) {
        if (!flushBuffer(stream)) return false;
        // A piece that would fill the buffer by itself goes straight out, but only after the flush
        // above, so the order of the bytes is kept. With a capacity of 512 and 500 bytes used, 20
        // more are buffered after a flush, while 600 more bypass the buffer.
        if (count >= stream.capacity) return sinkAll(stream, bytes, count);
    }
    memcpy(stream.buffer + stream.used, bytes, count);
    stream.used += count;
    return true;
}

bool putBytes(FILE& stream, const char* bytes, size_t count) {
    while (count) {
        const char* lineEnd = static_cast<const char*>(memchr(bytes, '\n', count));
        if (!lineEnd) return putPlain(stream, bytes, count);
        const size_t before = static_cast<size_t>(lineEnd - bytes);
        if (!putPlain(stream, bytes, before)) return false;
        // The line end goes through putPlain as well, so it stays in order with buffered text. On
        // a CR LF stream "a\nb" becomes a, CR, LF, b.
        if (!putPlain(stream, crLf(stream) ? "\r\n" : "\n", crLf(stream) ? 2 : 1)) return false;
        // A line-buffered stream sends each line as it ends, as glibc's does.
        if (stream.bufferMode == _IOLBF && stream.used && !flushBuffer(stream)) return false;
        bytes += before + 1;
        count -= before + 1;
    }
    return true;
}

// A sink for formatTo has no result to return; a failure shows only in the stream's error flag,
// which vfprintf checks.
void streamSink(void* context, const char* text, size_t length) {
    putBytes(*static_cast<FILE*>(context), text, length);
}

}  // namespace

void streamInitialize(FILE& stream, StreamWrite write, void* context, int bufferMode, LineEnds lineEnds, char* buffer,
                      size_t capacity) {
    // Resets the error flag and the fill count too. Bytes still buffered in a stream set up before
    // are discarded, not flushed.
    stream = WrenbayFile{};
    stream.write = write;
    stream.context = context;
    stream.bufferMode = bufferMode;
    stream.lineEnds = lineEnds;
    if (bufferMode != _IONBF) {
        stream.buffer = buffer;
        stream.capacity = capacity;
    }
}

extern "C" {

FILE* stdin = nullptr;  // the program reads no standard input
FILE* stdout = &standardOutput;
FILE* stderr = &standardError;

size_t fwrite(const void* __restrict data, size_t size, size_t count, FILE* __restrict stream) noexcept {
    if (!size || !count) return 0;
    // All or nothing: after a failure the result is 0 even if some items were already written.
    return putBytes(*stream, static_cast<const char*>(data), size * count) ? count : 0;
}

int fflush(FILE* stream) noexcept {
    if (!stream) {
        // Both flushes run before the results are combined, so a failure on stdout does not keep
        // stderr from being flushed.
        const bool a = fflush(stdout) == 0, b = fflush(stderr) == 0;
        return a && b ? 0 : EOF;
    }
    return stream->used && !flushBuffer(*stream) ? EOF : 0;
}

int fputc(int character, FILE* stream) noexcept {
    const char c = static_cast<char>(character);
    // The unsigned char keeps the byte 0xFF, returned as 255, apart from EOF.
    return putBytes(*stream, &c, 1) ? static_cast<unsigned char>(c) : EOF;
}

int putc(int character, FILE* stream) noexcept { return fputc(character, stream); }
int putchar(int character) noexcept { return fputc(character, stdout); }

int fputs(const char* __restrict text, FILE* __restrict stream) noexcept {
    return putBytes(*stream, text, strlen(text)) ? 1 : EOF;
}

int puts(const char* text) noexcept { return fputs(text, stdout) == EOF || fputc('\n', stdout) == EOF ? EOF : 1; }

int ferror(FILE* stream) noexcept { return stream->error; }
void clearerr(FILE* stream) noexcept { stream->error = false; }

int setvbuf(FILE* __restrict stream, char* __restrict buffer, int mode, size_t size) noexcept {
    if (mode != _IOFBF && mode != _IOLBF && mode != _IONBF) return -1;
    // Pending bytes must leave under the old mode and buffer; otherwise they would be lost with
    // the old buffer or overtaken by unbuffered output.
    if (fflush(stream) == EOF) return -1;
    stream->bufferMode = mode;
    // Without a new buffer the stream keeps the one it has; if it has none, putPlain writes
    // directly whatever the mode.
    if (buffer && size) {
        stream->buffer = buffer;
        stream->capacity = size;
    }
    return 0;
}

void setbuf(FILE* __restrict stream, char* __restrict buffer) noexcept {
    // The caller's buffer must hold BUFSIZ bytes and outlive its use by the stream.
    setvbuf(stream, buffer, buffer ? _IOFBF : _IONBF, BUFSIZ);
}

int vfprintf(FILE* __restrict stream, const char* __restrict format, va_list arguments) noexcept {
    const bool hadError = stream->error;
    // Cleared so that only a failure of this call makes the result -1; an earlier error is merged
    // back in afterwards.
    stream->error = false;
    const int n = formatTo(streamSink, stream, format, arguments);
    const bool failed = stream->error;
    stream->error = hadError || failed;
    return failed ? -1 : n;
}

int fprintf(FILE* __restrict stream, const char* __restrict format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    const int n = vfprintf(stream, format, arguments);
    va_end(arguments);
    return n;
}

int vprintf(const char* __restrict format, va_list arguments) noexcept { return vfprintf(stdout, format, arguments); }

int printf(const char* __restrict format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    const int n = vfprintf(stdout, format, arguments);
    va_end(arguments);
    return n;
}

}  // extern "C"
