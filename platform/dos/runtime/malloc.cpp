// malloc and its family on the program's heap.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "platform/dos/runtime/heap.h"

namespace {

// Serves the C allocation calls from the one heap that programHeap returns, adding the argument
// checks and error reports C expects. Most failures pass through failed, which sets errno;
// posix_memalign instead returns its error code.
void* failed() {
    errno = ENOMEM;
    return nullptr;
}

bool powerOfTwo(size_t n) { return n && !(n & (n - 1)); }

}  // namespace

extern "C" {

void* malloc(size_t size) noexcept {
    void* block = heapAllocate(programHeap(), size);
    return block ? block : failed();
}

void* calloc(size_t count, size_t size) noexcept {
    size_t total;
    // Without this check a wrapped product would yield a block smaller than the caller asked for.
    if (__builtin_mul_overflow(count, size, &total)) return failed();
    void* block = malloc(total);
    if (block) memset(block, 0, total);
    return block;
}

void* realloc(void* block, size_t size) noexcept {
    // Returns null without setting errno, since this is not a failure.
    if (block && size == 0) {  // as glibc: the block is freed
        free(block);
        return nullptr;
    }
    void* resized = heapResize(programHeap(), block, size);
    return resized ? resized : failed();
}

void free(void* block) noexcept { heapFree(programHeap(), block); }

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    if (!powerOfTwo(alignment)) {
        errno = EINVAL;
        return nullptr;
    }
    void* block = heapAllocate(programHeap(), size, alignment);
    return block ? block : failed();
}

int posix_memalign(void** result, size_t alignment, size_t size) noexcept {
    // The alignment must also be a multiple of the pointer size: with 4-byte pointers, 2 is
    // refused. On an error *result stays untouched.
    if (!powerOfTwo(alignment) || alignment % sizeof(void*)) return EINVAL;
    void* block = heapAllocate(programHeap(), size, alignment);
    if (!block) return ENOMEM;
    *result = block;
    return 0;
}

}  // extern "C"
