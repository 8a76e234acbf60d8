// The allocator: blocks start 4 bytes before a 16-byte boundary, so one
// header word (size, in-use bit, previous-in-use bit) precedes each payload.
// Free blocks hold their list links after the header and their size in their
// last word, which lets free() find and merge the block before.
#include "platform/dos/runtime/heap.h"

#include <string.h>

#include "platform/dos/runtime/fatal.h"

namespace {

// Block sizes are multiples of 16, which leaves the low four bits of the header free for flags.
constexpr uint32_t inUse = 1, previousInUse = 2, flagBits = 15;
// Sixteen bytes are just enough for a free block with 4-byte pointers: header, two links and the
// size in the last word.
constexpr uint32_t minimumBlock = 16, headerSize = 4;
constexpr uint32_t smallClassLimit = 512;
constexpr int scanLimit = 16;

uint32_t& word(char* at) { return *reinterpret_cast<uint32_t*>(at); }
uint32_t word(const char* at) { return *reinterpret_cast<const uint32_t*>(at); }
uint32_t sizeOf(const char* block) { return word(block) & ~flagBits; }
bool used(const char* block) { return word(block) & inUse; }
char*& nextFree(char* block) { return *reinterpret_cast<char**>(block + 4); }
char*& previousFree(char* block) { return *reinterpret_cast<char**>(block + 8); }
char* headerOf(const void* payload) { return const_cast<char*>(static_cast<const char*>(payload)) - headerSize; }

// Below 512 a class holds one size. From there the three bits after the leading one pick one of
// eight classes per power of two: 512 to 575 go to bin 32, 576 to 639 to bin 33. The largest
// 32-bit size lands in bin 215, the last.
int binOf(uint32_t size) {
    if (size < smallClassLimit) return static_cast<int>(size / 16);
    const int log = 31 - __builtin_clz(size);
    return 32 + (log - 9) * 8 + static_cast<int>((size >> (log - 3)) & 7);
}

// Writes both size tags, pushes the block at the head of its list and tells the block after it
// that its neighbour is free. There is always a header after it, if only the epilogue's.
void insertFree(Heap& heap, char* block, uint32_t size) {
    word(block) = size | previousInUse;  // a free block's neighbour before is always in use
    word(block + size - 4) = size;
    const int bin = binOf(size);
    nextFree(block) = heap.bins[bin];
    previousFree(block) = nullptr;
    if (heap.bins[bin]) previousFree(heap.bins[bin]) = block;
    heap.bins[bin] = block;
    heap.binMap[bin / 32] |= 1u << (bin % 32);
    word(block + size) &= ~previousInUse;
}

// Finds the bin from the size in the header, so it must run before that header is rewritten.
void removeFree(Heap& heap, char* block) {
    const int bin = binOf(sizeOf(block));
    if (previousFree(block)) nextFree(previousFree(block)) = nextFree(block);
    else heap.bins[bin] = nextFree(block);
    if (nextFree(block)) previousFree(nextFree(block)) = previousFree(block);
    if (!heap.bins[bin]) heap.binMap[bin / 32] &= ~(1u << (bin % 32));
}

int nonEmptyBinFrom(const Heap& heap, int bin) {
    for (int i = bin / 32; bin < Heap::binCount && i < static_cast<int>(sizeof heap.binMap / 4); ++i) {
        // The mask hides bins below the start in the first word only; for later words `bin` is a
        // multiple of 32 and nothing is hidden.
        const uint32_t bits = heap.binMap[i] & (~0u << (bin % 32));
        if (bits) return i * 32 + __builtin_ctz(bits);
        bin = (i + 1) * 32;
    }
    return -1;
}

// Marks the block used at `size` bytes, giving the rest back when it can hold a block.
void carve(Heap& heap, char* block, uint32_t size) {
    const uint32_t whole = sizeOf(block);
    const uint32_t keep = whole - size >= minimumBlock ? size : whole;
    word(block) = keep | inUse | (word(block) & previousInUse);
    if (keep < whole) {
        // The remainder is dressed as a used block so that heapFree accepts it and merges it with
        // a free block behind it. Its previousInUse bit keeps it from merging back into the part
        // just carved.
        word(block + keep) = (whole - keep) | inUse | previousInUse;  // freed just below
        heapFree(heap, block + keep + headerSize);
    } else {
        word(block + whole) |= previousInUse;
    }
    if (block + keep > heap.highWater) heap.highWater = block + keep;
}

// Looks at up to 16 blocks of the request's own class, then takes the first block of the next
// class that has one. Only when all higher classes are empty does it search its own list in full,
// since a class above 512 may hold blocks that are too small: 512 shares a bin with a need of 528.
char* findFree(Heap& heap, uint32_t size) {
    const int bin = binOf(size);
    int scanned = 0;
    for (char* b = heap.bins[bin]; b && scanned < scanLimit; b = nextFree(b), ++scanned)
        if (sizeOf(b) >= size) return b;
    // Every block of a higher class is larger than any size of this one.
    if (const int higher = nonEmptyBinFrom(heap, bin + 1); higher >= 0) return heap.bins[higher];
    for (char* b = heap.bins[bin]; b; b = nextFree(b))
        if (sizeOf(b) >= size) return b;
    return nullptr;
}

// The block size for a request, 0 when none could be that large.
uint32_t blockSizeFor(size_t size) {
    if (size > 0xFFFFFFFFu - 64) return 0;
    // Room for the header, rounded up to 16: a request of 12 fits a block of 16, 13 needs 32, and
    // 0 still gets 16.
    const uint32_t total = static_cast<uint32_t>(size) + headerSize + 15;
    return total / 16 * 16 < minimumBlock ? minimumBlock : total / 16 * 16;
}

}  // namespace

void heapInitialize(Heap& heap, char* start, char* end) {
    heap = Heap{};
    const uintptr_t low = reinterpret_cast<uintptr_t>(start), high = reinterpret_cast<uintptr_t>(end);
    // The lowest address from `start` on whose payload, 4 bytes later, lies on a 16-byte boundary:
    // 0x1000 gives 0x100C.
    const uintptr_t first = (low + headerSize + 15) / 16 * 16 - headerSize;
    if (high < low || high - low < 2 * minimumBlock + 32) return;
    const uintptr_t epilogue = (high - headerSize) / 16 * 16 - headerSize;
    if (epilogue < first + minimumBlock) return;
    heap.first = reinterpret_cast<char*>(first);
    heap.epilogue = reinterpret_cast<char*>(epilogue);
    heap.highWater = heap.first;
    // Marked in use, the epilogue stops heapFree and heapResize from merging past the end.
    word(heap.epilogue) = inUse;
    insertFree(heap, heap.first, static_cast<uint32_t>(epilogue - first));
}

void* heapAllocate(Heap& heap, size_t size, size_t alignment) {
    if (!heap.first) return nullptr;
    if (alignment > 16) {
        // Room for a leading free block of at least 16 bytes before the boundary.
        if (alignment & (alignment - 1) || size > 0xFFFFFFFFu - 2 * alignment) return nullptr;
        char* payload = static_cast<char*>(heapAllocate(heap, size + alignment + minimumBlock));
        if (!payload) return nullptr;
        uintptr_t aligned = (reinterpret_cast<uintptr_t>(payload) + alignment - 1) & ~(alignment - 1);
        if (aligned != reinterpret_cast<uintptr_t>(payload) &&
            aligned - reinterpret_cast<uintptr_t>(payload) < minimumBlock)
            aligned += alignment;
        const uint32_t gap = static_cast<uint32_t>(aligned - reinterpret_cast<uintptr_t>(payload));
        char* block = headerOf(payload);
        if (gap) {
            char* moved = block + gap;
            // The aligned part gets its header first, as its size is computed from the old header
            // that the next line overwrites. With the payload at 0x1010 and alignment 64 the gap
            // is 48 bytes; freeing it clears the previousInUse bit set here.
            word(moved) = (sizeOf(block) - gap) | inUse | previousInUse;
            word(block) = gap | inUse | (word(block) & previousInUse);
            heapFree(heap, payload);
            block = moved;
        }
        carve(heap, block, blockSizeFor(size));
        return block + headerSize;
    }
    const uint32_t need = blockSizeFor(size);
    if (!need) return nullptr;
    char* block = findFree(heap, need);
    if (!block) return nullptr;
    removeFree(heap, block);
    // previousInUse can be set outright: two free blocks never lie side by side, so the one before
    // a free block is in use.
    word(block) = sizeOf(block) | inUse | previousInUse;
    carve(heap, block, need);
    return block + headerSize;
}

void heapFree(Heap& heap, void* payload) {
    if (!payload) return;
    char* block = headerOf(payload);
    if (block < heap.first || block >= heap.epilogue || (reinterpret_cast<uintptr_t>(payload) & 15))
        runtimeFatal("free() of memory the heap did not hand out", nullptr);
    if (!used(block)) runtimeFatal("free() of a block already freed", nullptr);
    uint32_t size = sizeOf(block);
    // The word before the header holds a size only while the block before is free; in a used block
    // it belongs to the payload.
    if (!(word(block) & previousInUse)) {
        const uint32_t before = word(block - 4);
        block -= before;
        removeFree(heap, block);
        size += before;
    }
    if (char* next = block + size; !used(next)) {
        removeFree(heap, next);
        size += sizeOf(next);
    }
    insertFree(heap, block, size);
}

// A size of 0 does not free the block but shrinks it to the minimum. A block that has to move
// comes back aligned to 16, whatever its first alignment.
void* heapResize(Heap& heap, void* payload, size_t size) {
    if (!payload) return heapAllocate(heap, size);
    char* block = headerOf(payload);
    if (block < heap.first || block >= heap.epilogue || !used(block))
        runtimeFatal("realloc() of memory the heap did not hand out", nullptr);
    const uint32_t need = blockSizeFor(size);
    if (!need) return nullptr;
    const uint32_t have = sizeOf(block);
    if (need <= have) {
        carve(heap, block, need);
        return payload;
    }
    char* next = block + have;
    // Absorbing the free block behind avoids a copy; carve then gives back what is not needed and
    // restores the flag of the block after.
    if (!used(next) && have + sizeOf(next) >= need) {
        removeFree(heap, next);
        word(block) = (have + sizeOf(next)) | inUse | (word(block) & previousInUse);
        carve(heap, block, need);
        return payload;
    }
    void* moved = heapAllocate(heap, size);
    if (!moved) return nullptr;
    // Copies the old payload in full, which fits because this point is reached only when the new
    // block must be larger.
    memcpy(moved, payload, have - headerSize);
    heapFree(heap, payload);
    return moved;
}

size_t heapUsableSize(const void* payload) { return sizeOf(headerOf(payload)) - headerSize; }

HeapStatistics heapStatistics(const Heap& heap) {
    HeapStatistics s;
    if (!heap.first) return s;
    // Sizes are those of whole blocks, headers included, so usedBytes exceeds what callers asked
    // for.
    for (const char* b = heap.first; b < heap.epilogue; b += sizeOf(b)) {
        const size_t size = sizeOf(b);
        if (used(b)) {
            ++s.usedBlocks;
            s.usedBytes += size;
        } else {
            ++s.freeBlocks;
            s.freeBytes += size;
            if (size > s.largestFree) s.largestFree = size;
        }
    }
    return s;
}

// Walks the blocks by address first, checking each flag against the real state of the block
// before, then walks the lists and matches their number against the free blocks found.
bool heapCheck(const Heap& heap) {
    if (!heap.first) return true;
    size_t freeBlocks = 0;
    bool previousUsed = true;
    const char* b = heap.first;
    for (; b < heap.epilogue; b += sizeOf(b)) {
        const uint32_t size = sizeOf(b);
        // A size of 0 has to fail here, or the walk would never advance.
        if (size < minimumBlock || size % 16 || b + size > heap.epilogue) return false;
        if (((word(b) & previousInUse) != 0) != previousUsed) return false;
        if (!used(b)) {
            if (!previousUsed || word(b + size - 4) != size) return false;  // unmerged or torn
            ++freeBlocks;
        }
        previousUsed = used(b);
    }
    if (b != heap.epilogue || !used(b) || ((word(b) & previousInUse) != 0) != previousUsed) return false;
    size_t listed = 0;
    for (int bin = 0; bin < Heap::binCount; ++bin) {
        const bool marked = heap.binMap[bin / 32] >> (bin % 32) & 1;
        if (marked != (heap.bins[bin] != nullptr)) return false;
        const char* before = nullptr;
        for (char* f = heap.bins[bin]; f; f = nextFree(f)) {
            if (used(f) || binOf(sizeOf(f)) != bin || previousFree(f) != before) return false;
            // Also ends the walk if a damaged list runs in a circle.
            if (++listed > freeBlocks) return false;
            before = f;
        }
    }
    return listed == freeBlocks;
}

Heap& programHeap() {
    // Constant initialization puts the heap in its empty state before any code runs; until
    // heapInitialize succeeds, `first` is null and allocations return null.
    static constinit Heap heap;
    return heap;
}
