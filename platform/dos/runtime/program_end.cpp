// How the program ends: exit handlers (atexit and the C++ static
// destructors), exit, _Exit, abort and the runtime's fatal stop.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "platform/dos/runtime/fatal.h"
#include "platform/dos/runtime/system.h"

extern "C" {
// The C++ ABI's handle of this program for __cxa_atexit; there are no shared objects.
void* __dso_handle = &__dso_handle;
}

namespace {

struct ExitHandler {
    void (*function)(void*);
    void* argument;
};

// Handlers in blocks: the first is static, so registering never fails while
// the count stays small; later blocks come from the heap.
struct HandlerBlock {
    static constexpr int capacity = 64;
    ExitHandler handlers[capacity];
    int count = 0;
    HandlerBlock* previous = nullptr;
};

HandlerBlock firstBlock;
HandlerBlock* lastBlock = &firstBlock;
void (*fatalHandler)(void) = nullptr;

int addHandler(void (*function)(void*), void* argument) {
    if (lastBlock->count == HandlerBlock::capacity) {
        void* memory = malloc(sizeof(HandlerBlock));
        if (!memory) return -1;
        HandlerBlock* block = new (memory) HandlerBlock;
        block->previous = lastBlock;
        lastBlock = block;
    }
    lastBlock->handlers[lastBlock->count++] = {function, argument};
    return 0;
}

void callPlain(void* function) { reinterpret_cast<void (*)(void)>(function)(); }

void writeStandardError(const char* text) { systemWrite(2, text, strlen(text)); }

}  // namespace

extern "C" {

int __cxa_atexit(void (*function)(void*), void* argument, void*) { return addHandler(function, argument); }

int atexit(void (*function)(void)) noexcept { return addHandler(callPlain, reinterpret_cast<void*>(function)); }

void exit(int status) noexcept {
    // Last registered first; a handler may register more, which run next.
    for (;;) {
        HandlerBlock* block = lastBlock;
        if (block->count == 0) {
            if (!block->previous) break;
            lastBlock = block->previous;
            if (block != &firstBlock) free(block);
            continue;
        }
        const ExitHandler handler = block->handlers[--block->count];
        handler.function(handler.argument);
    }
    fflush(nullptr);
    systemExit(status);
}

void _Exit(int status) noexcept { systemExit(status); }

void abort(void) noexcept { runtimeFatal("abort called", nullptr); }

void setFatalHandler(void (*handler)(void)) { fatalHandler = handler; }

void runtimeFatal(const char* what, const char* detail) {
    if (void (*handler)(void) = fatalHandler) {
        fatalHandler = nullptr;  // a fault inside the handler stops without it
        handler();
    }
    fflush(stdout);
    writeStandardError("Wrenbay stopped: ");
    writeStandardError(what);
    if (detail) {
        writeStandardError(": ");
        writeStandardError(detail);
    }
    writeStandardError("\r\n");
    systemExit(3);
}

}  // extern "C"
