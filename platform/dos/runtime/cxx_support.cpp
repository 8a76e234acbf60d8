// The C++ support libstdc++'s headers and the compiler expect at link time:
// operator new and delete in all forms, the throw helpers (the program has no
// exceptions: each stops it with a message), pure virtual calls and the
// guards of function-local statics.
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <new>

#include "platform/dos/runtime/fatal.h"
#include "platform/dos/runtime/heap.h"

namespace {

// Supplies memory, fatal stops and static guards to compiled C++ code. The forms of operator new
// go through one of two retry loops, which share this handler and differ in what they do when none
// is set; the forms of operator delete give the block back to the same program heap. The throw
// helpers and the virtual-call stubs end in runtimeFatal, so control does not come back to their
// callers. The guard functions work as a set: acquire, then release or abort.
std::new_handler newHandler = nullptr;

// As the standard's operator new: on failure the new handler runs and the
// allocation is tried again; without one, the program stops.
void* allocateOrStop(std::size_t size, std::size_t alignment) {
    // The loop ends only with a block or without a handler, so a handler that returns must have
    // freed memory or replaced itself; otherwise the same request is repeated.
    for (;;) {
        if (void* block = heapAllocate(programHeap(), size, alignment)) return block;
        if (!newHandler) {
            // The text is built on the stack, because the heap has just failed to give a block.
            char detail[48];
            snprintf(detail, sizeof detail, "%zu bytes asked", size);
            runtimeFatal("out of memory", detail);
        }
        newHandler();
    }
}

// The same retry loop for the nothrow forms, where a missing handler means a null result for the
// caller to check.
void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    for (;;) {
        if (void* block = heapAllocate(programHeap(), size, alignment)) return block;
        if (!newHandler) return nullptr;
        newHandler();
    }
}

// align_val_t is a scoped enumeration, so it does not convert to a number by itself.
std::size_t alignmentOf(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

}  // namespace

namespace std {

// The object behind std::nothrow; its type alone picks the overload, and its value is not read.
const nothrow_t nothrow{};

new_handler set_new_handler(new_handler handler) noexcept {
    // The old handler is handed back so that a caller can put it in place again later.
    const new_handler previous = newHandler;
    newHandler = handler;
    return previous;
}

new_handler get_new_handler() noexcept { return newHandler; }

// The throw helpers, named as the exception each would have thrown.
void __throw_bad_exception() { runtimeFatal("bad_exception", nullptr); }
// Reports under the same heading as a failed operator new, but without a size, as none is passed
// here.
void __throw_bad_alloc() { runtimeFatal("out of memory", nullptr); }
void __throw_bad_array_new_length() { runtimeFatal("bad_array_new_length", nullptr); }
void __throw_bad_cast() { runtimeFatal("bad_cast", nullptr); }
void __throw_bad_typeid() { runtimeFatal("bad_typeid", nullptr); }
void __throw_logic_error(const char* what) { runtimeFatal("logic_error", what); }
void __throw_domain_error(const char* what) { runtimeFatal("domain_error", what); }
void __throw_invalid_argument(const char* what) { runtimeFatal("invalid_argument", what); }
void __throw_length_error(const char* what) { runtimeFatal("length_error", what); }
void __throw_out_of_range(const char* what) { runtimeFatal("out_of_range", what); }
void __throw_runtime_error(const char* what) { runtimeFatal("runtime_error", what); }
void __throw_range_error(const char* what) { runtimeFatal("range_error", what); }
void __throw_overflow_error(const char* what) { runtimeFatal("overflow_error", what); }
void __throw_underflow_error(const char* what) { runtimeFatal("underflow_error", what); }
void __throw_bad_function_call() { runtimeFatal("bad_function_call", nullptr); }
void __throw_ios_failure(const char* what) { runtimeFatal("ios_base::failure", what); }
// The error number is dropped; only the text reaches the message.
void __throw_ios_failure(const char* what, int) { runtimeFatal("ios_base::failure", what); }
void __throw_system_error(int) { runtimeFatal("system_error", nullptr); }
void __throw_future_error(int) { runtimeFatal("future_error", nullptr); }

void __throw_out_of_range_fmt(const char* format, ...) {
    // libstdc++'s formats use %s, %zu and %lu, which vsnprintf reads alike.
    char what[256];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 255 characters is cut off, and the result is still zero-terminated.
    vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    // Passing a local buffer is fine here, since runtimeFatal does not return and the frame stays
    // alive.
    runtimeFatal("out_of_range", what);
}

}  // namespace std

// The forms without an alignment argument ask for 16 bytes; the align_val_t forms pass on the
// caller's own.
void* operator new(std::size_t size) { return allocateOrStop(size, 16); }
void* operator new[](std::size_t size) { return allocateOrStop(size, 16); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, 16); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, 16); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrStop(size, alignmentOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrStop(size, alignmentOf(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, alignmentOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, alignmentOf(alignment));
}

// The heap gets only the address in these forms. Size and alignment arguments are accepted because
// the compiler picks such overloads, but they are ignored, so a block may be freed without knowing
// which operator new gave it.
void operator delete(void* block) noexcept { heapFree(programHeap(), block); }
void operator delete[](void* block) noexcept { heapFree(programHeap(), block); }
void operator delete(void* block, std::size_t) noexcept { heapFree(programHeap(), block); }
void operator delete[](void* block, std::size_t) noexcept { heapFree(programHeap(), block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { heapFree(programHeap(), block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { heapFree(programHeap(), block); }
void operator delete(void* block, std::align_val_t) noexcept { heapFree(programHeap(), block); }
void operator delete[](void* block, std::align_val_t) noexcept { heapFree(programHeap(), block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { heapFree(programHeap(), block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { heapFree(programHeap(), block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { heapFree(programHeap(), block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    heapFree(programHeap(), block);
}

extern "C" {

// Stands in the vtable slots of pure virtual functions, and is reached when one is called during
// construction or destruction of the base.
void __cxa_pure_virtual() { runtimeFatal("pure virtual function called", nullptr); }
void __cxa_deleted_virtual() { runtimeFatal("deleted virtual function called", nullptr); }

// A static's guard: byte 0 set once it is initialized, byte 1 while its
// initializer runs (one thread: finding it set means the initializer recursed).
int __cxa_guard_acquire(uint64_t* guard) {
    unsigned char* state = reinterpret_cast<unsigned char*>(guard);
    // 0 tells the compiled code to skip the initializer, 1 that it must run it and then call
    // release or abort. A first pass takes bytes 0 and 1 from 0,0 to 0,1, and release makes them
    // 1,0; later passes stop here.
    if (state[0]) return 0;
    if (state[1]) runtimeFatal("a static's initializer used that static", nullptr);
    state[1] = 1;
    return 1;
}

// Called after the initializer has finished; from then on acquire returns 0.
void __cxa_guard_release(uint64_t* guard) {
    unsigned char* state = reinterpret_cast<unsigned char*>(guard);
    state[1] = 0;
    state[0] = 1;
}

// Byte 0 stays clear, so the next pass through the declaration runs the initializer again.
void __cxa_guard_abort(uint64_t* guard) { reinterpret_cast<unsigned char*>(guard)[1] = 0; }

}  // extern "C"
