// The allocator under malloc and operator new: boundary-tag blocks in one
// address range, free blocks kept in size-class lists (exact classes below
// 512 bytes, eight per power of two above), neighbours merged on every free.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct Heap {
    static constexpr int binCount = 216;
    char* first = nullptr;      // header of the first block
    char* epilogue = nullptr;   // the in-use header of size 0 that ends the blocks
    char* bins[binCount] = {};  // first free block of each size class
    uint32_t binMap[(binCount + 31) / 32] = {};
    char* highWater = nullptr;  // end of the highest block ever handed out
};

// Sets the heap up over [start, end); a range too small for one block gives
// a heap in which every allocation fails.
void heapInitialize(Heap& heap, char* start, char* end);
// A block of at least `size` bytes aligned to `alignment` (a power of two;
// 16 or less gives 16), or null when no free block is large enough.
void* heapAllocate(Heap& heap, size_t size, size_t alignment = 16);
// Returns a block to the heap; null is ignored. A pointer the heap did not
// hand out, or one freed twice, stops the program.
void heapFree(Heap& heap, void* block);
// Grows or shrinks a block, in place when the next block allows, else by
// moving it; null (the old block kept) when there is no room.
void* heapResize(Heap& heap, void* block, size_t size);
// The bytes the block can hold (at least what was asked).
size_t heapUsableSize(const void* block);

struct HeapStatistics {
    size_t usedBlocks = 0, usedBytes = 0;
    size_t freeBlocks = 0, freeBytes = 0, largestFree = 0;
};
HeapStatistics heapStatistics(const Heap& heap);
// Walks every block and list: sizes, tags, merged neighbours, size classes.
bool heapCheck(const Heap& heap);

// The heap malloc and operator new use, set up by the start code.
Heap& programHeap();
