// The allocator on heaps of its own: alignment, merging of freed neighbours,
// resizing in place, exhaustion, and a long session of loads that must not
// fragment the heap.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "platform/dos/runtime/heap.h"
#include "platform/dos/runtime/tests/check.h"

namespace {

alignas(16) char arena[4 << 20];

// A heap over the first `size` bytes of the arena, `offset` bytes in.
Heap& freshHeap(size_t size = sizeof arena, size_t offset = 0) {
    static Heap heap;
    heapInitialize(heap, arena + offset, arena + offset + size);
    return heap;
}

bool aligned(const void* p, size_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }

// Fills a block with a pattern of its own, so that overlaps and lost bytes show.
void fill(void* p, size_t size, uint32_t tag) {
    for (size_t i = 0; i < size; ++i) static_cast<unsigned char*>(p)[i] = static_cast<unsigned char>(tag * 31 + i);
}
bool holds(const void* p, size_t size, uint32_t tag) {
    for (size_t i = 0; i < size; ++i)
        if (static_cast<const unsigned char*>(p)[i] != static_cast<unsigned char>(tag * 31 + i)) return false;
    return true;
}

size_t wholeHeapFree(const Heap& heap) { return static_cast<size_t>(heap.epilogue - heap.first); }

}  // namespace

TEST(heapBlocksAreAlignedDistinctAndHoldTheirBytes) {
    Heap& heap = freshHeap();
    const size_t sizes[] = {0, 1, 3, 11, 12, 13, 16, 17, 28, 29, 100, 511, 512, 513, 4095, 4096, 70000, 1 << 20};
    std::vector<void*> blocks;
    uint32_t tag = 0;
    for (size_t size : sizes) {
        void* p = heapAllocate(heap, size);
        CHECK(p != nullptr);
        CHECK(aligned(p, 16));
        CHECK(heapUsableSize(p) >= size);
        fill(p, heapUsableSize(p), tag++);
        blocks.push_back(p);
    }
    tag = 0;
    for (void* p : blocks) CHECK(holds(p, heapUsableSize(p), tag++));
    CHECK(heapCheck(heap));
}

TEST(heapMergesFreedNeighboursInAnyOrder) {
    // Every order of freeing three adjacent blocks ends in one free block again.
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        Heap& heap = freshHeap(1 << 16);
        const size_t whole = heapStatistics(heap).largestFree;
        void* blocks[3] = {heapAllocate(heap, 100), heapAllocate(heap, 200), heapAllocate(heap, 300)};
        for (int i : order) {
            heapFree(heap, blocks[i]);
            CHECK(heapCheck(heap));
        }
        const HeapStatistics s = heapStatistics(heap);
        CHECK_EQ(s.freeBlocks, 1u);
        CHECK_EQ(s.usedBlocks, 0u);
        CHECK_EQ(s.largestFree, whole);
    }
}

TEST(heapUsesEveryByteAndRecoversAfterExhaustion) {
    // Heaps at odd offsets and sizes: fill with small blocks to the last byte.
    for (size_t offset : {0u, 1u, 7u, 12u, 13u}) {
        Heap& heap = freshHeap(100000 + offset * 3, offset);
        std::vector<void*> blocks;
        while (void* p = heapAllocate(heap, 40)) blocks.push_back(p);
        const HeapStatistics full = heapStatistics(heap);
        CHECK(full.freeBytes < 64);  // nothing large enough for one more block is left
        CHECK(heapAllocate(heap, 1 << 20) == nullptr);
        CHECK(heapAllocate(heap, SIZE_MAX) == nullptr);
        CHECK(heapAllocate(heap, SIZE_MAX - 8) == nullptr);
        for (size_t i = 0; i < blocks.size(); i += 2) heapFree(heap, blocks[i]);
        for (size_t i = 1; i < blocks.size(); i += 2) heapFree(heap, blocks[i]);
        CHECK(heapCheck(heap));
        CHECK_EQ(heapStatistics(heap).freeBlocks, 1u);
        CHECK_EQ(heapStatistics(heap).largestFree, wholeHeapFree(heap));
    }
}

TEST(heapTooSmallForOneBlockRefusesEverything) {
    for (size_t size : {0u, 10u, 40u}) {
        Heap& heap = freshHeap(size, 3);
        CHECK(heapAllocate(heap, 0) == nullptr);
        CHECK(heapCheck(heap));
    }
}

TEST(heapResizesInPlaceWhenTheNextBlockIsFree) {
    Heap& heap = freshHeap(1 << 16);
    void* a = heapAllocate(heap, 100);
    void* b = heapAllocate(heap, 100);
    fill(a, 100, 1);
    heapFree(heap, b);
    void* grown = heapResize(heap, a, 180);  // into b's room
    CHECK_EQ(grown, a);
    CHECK(holds(grown, 100, 1));
    void* shrunk = heapResize(heap, grown, 20);
    CHECK_EQ(shrunk, a);
    CHECK(holds(shrunk, 20, 1));
    CHECK(heapCheck(heap));
    // The freed tail merged with what follows: one used and one free block.
    CHECK_EQ(heapStatistics(heap).freeBlocks, 1u);
}

TEST(heapResizeMovesWhenBlockedAndKeepsTheOldBlockOnFailure) {
    Heap& heap = freshHeap(1 << 16);
    void* a = heapAllocate(heap, 64);
    void* wall = heapAllocate(heap, 16);
    fill(a, 64, 2);
    void* moved = heapResize(heap, a, 1000);
    CHECK(moved != nullptr && moved != a);
    CHECK(holds(moved, 64, 2));
    CHECK(heapResize(heap, moved, 1 << 20) == nullptr);  // more than the heap has
    CHECK(holds(moved, 64, 2));
    heapFree(heap, wall);
    heapFree(heap, moved);
    CHECK(heapCheck(heap));
    CHECK_EQ(heapStatistics(heap).freeBlocks, 1u);
}

TEST(heapAlignedBlocksLeaveNothingBehind) {
    Heap& heap = freshHeap(1 << 20);
    const size_t whole = heapStatistics(heap).largestFree;
    struct Block {
        void* p;
        size_t size;
    };
    std::vector<Block> blocks;
    for (size_t alignment : {1u, 8u, 16u, 32u, 64u, 256u, 4096u})
        for (size_t size : {1u, 24u, 100u, 5000u}) {
            void* p = heapAllocate(heap, size, alignment);
            CHECK(p != nullptr);
            CHECK(aligned(p, alignment < 16 ? 16 : alignment));
            fill(p, size, static_cast<uint32_t>(blocks.size()));
            blocks.push_back({p, size});
            CHECK(heapCheck(heap));
        }
    for (size_t i = 0; i < blocks.size(); ++i) CHECK(holds(blocks[i].p, blocks[i].size, static_cast<uint32_t>(i)));
    CHECK(heapAllocate(heap, 10, 48) == nullptr);  // not a power of two
    for (const Block& b : blocks) heapFree(heap, b.p);
    CHECK(heapCheck(heap));
    CHECK_EQ(heapStatistics(heap).largestFree, whole);
}

TEST(heapSurvivesRandomUseWithContentsIntact) {
    Heap& heap = freshHeap(2 << 20);
    struct Live {
        void* p;
        size_t size;
        uint32_t tag;
    };
    std::vector<Live> live;
    TestRandom random(12);
    uint32_t tag = 0;
    for (int step = 0; step < 30000; ++step) {
        const uint32_t action = random.below(10);
        if (action < 5 || live.empty()) {
            const size_t size = random.below(4) ? random.below(200) : random.below(20000);
            const size_t alignment = random.below(8) ? 16 : size_t(32) << random.below(5);
            if (void* p = heapAllocate(heap, size, alignment)) {
                fill(p, size, ++tag);
                live.push_back({p, size, tag});
            }
        } else if (action < 8) {
            const size_t i = random.below(static_cast<uint32_t>(live.size()));
            CHECK(holds(live[i].p, live[i].size, live[i].tag));
            heapFree(heap, live[i].p);
            live[i] = live.back();
            live.pop_back();
        } else {
            Live& l = live[random.below(static_cast<uint32_t>(live.size()))];
            const size_t size = random.below(3000);
            if (void* p = heapResize(heap, l.p, size)) {
                CHECK(holds(p, size < l.size ? size : l.size, l.tag));
                fill(p, size, l.tag);
                l.p = p;
                l.size = size;
            }
        }
        if (step % 1000 == 0) CHECK(heapCheck(heap));
    }
    for (const Live& l : live) {
        CHECK(holds(l.p, l.size, l.tag));
        heapFree(heap, l.p);
    }
    CHECK(heapCheck(heap));
    CHECK_EQ(heapStatistics(heap).freeBlocks, 1u);
}

// A session of pane loads: every load makes car names and file lists
// (growing vectors), decodes icons and keeps a few things for good; the rest
// goes when the next folder is shown. The heap must not creep upwards.
TEST(heapLongSessionOfLoadsDoesNotFragment) {
    Heap& heap = freshHeap();
    TestRandom random(7);
    std::vector<void*> kept;
    char* highWaterEarly = nullptr;
    const int loads = 3000;
    for (int load = 0; load < loads; ++load) {
        std::vector<void*> temporary;
        const int cars = 50 + static_cast<int>(random.below(250));
        void* list = nullptr;
        size_t listCapacity = 0;
        for (int car = 0; car < cars; ++car) {
            temporary.push_back(heapAllocate(heap, 16 + random.below(48)));   // name
            temporary.push_back(heapAllocate(heap, 16 + random.below(200)));  // author, path
            if (static_cast<size_t>(car) * 8 >= listCapacity) {               // a vector doubling
                listCapacity = listCapacity ? listCapacity * 2 : 64;
                list = heapResize(heap, list, listCapacity);
            }
            if (random.below(6) == 0) temporary.push_back(heapAllocate(heap, 60 * 40 * 4));  // an icon
        }
        temporary.push_back(list);
        temporary.push_back(heapAllocate(heap, 480 * 320 * 4));  // the render target
        if (random.below(20) == 0) kept.push_back(heapAllocate(heap, 16 + random.below(300)));
        for (void* p : temporary) {
            CHECK(p != nullptr);
            heapFree(heap, p);
        }
        if (load == loads / 10) highWaterEarly = heap.highWater;
    }
    CHECK(heapCheck(heap));
    const HeapStatistics s = heapStatistics(heap);
    // The kept blocks are all that is in use; merged neighbours leave at most
    // one free block around each.
    CHECK_EQ(s.usedBlocks, kept.size());
    CHECK(s.freeBlocks <= kept.size() + 1);
    const size_t early = static_cast<size_t>(highWaterEarly - heap.first);
    const size_t late = static_cast<size_t>(heap.highWater - heap.first);
    if (late > early + early / 4)
        failCheck(__FILE__, __LINE__, "the heap's high-water mark stays put",
                  "after a tenth of the loads " + describe(early) + " bytes, at the end " + describe(late));
}
