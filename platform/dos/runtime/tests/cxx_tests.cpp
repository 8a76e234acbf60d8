// The C++ support: static constructors, statics' guards, operator new in its
// forms with the new handler, and the library parts the program uses.
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos/runtime/heap.h"
#include "platform/dos/runtime/tests/check.h"

namespace {

// Hides a block from the optimizer, which may otherwise drop an allocation
// whose result is only compared with null, or never used.
template <typename T>
T* observed(T* p) {
    // The empty assembly claims to read and rewrite p, so the compiler must assume that any
    // pointer may come out and cannot settle a null comparison in advance.
    __asm__ volatile("" : "+r"(p) : : "memory");
    return p;
}

// Starts at zero without any code running, so 42 can only come from Early's constructor.
int constructedEarly = 0;
struct Early {
    Early() { constructedEarly = 42; }
};
Early early;
// Dynamic initialisation that needs the heap, which the start code sets up first.
const std::string joined = std::string("Wren") + std::string(20, 'b') + "ay";

int initializations = 0;
int& counted() {
    // The initializer counts its own runs: if the guard let it run twice, the second call would
    // return 2.
    static int value = ++initializations;
    return value;
}

// Stricter than the 16 bytes checked for plain blocks, so new has to use its aligned form. The
// size rounds up from 100 to 128, which keeps each element of an array aligned too.
struct alignas(64) Wide {
    char bytes[100];
};

struct Shape {
    virtual ~Shape() = default;
    virtual int corners() const = 0;
};
struct Triangle : Shape {
    int corners() const override { return 3; }
};

}  // namespace

TEST(staticConstructorsRunBeforeMain) {
    CHECK_EQ(constructedEarly, 42);
    // 4 letters, 20 times 'b' and 2 letters make 26.
    CHECK_EQ(joined.size(), 26u);
    CHECK_EQ(joined.substr(0, 5), std::string("Wrenb"));
}

TEST(functionStaticsInitializeOnce) {
    CHECK_EQ(counted(), 1);
    CHECK_EQ(counted(), 1);
    CHECK_EQ(initializations, 1);
}

TEST(operatorNewFormsAlignAndFree) {
    // Taken before the first allocation and compared at the end, so a block that any of the delete
    // forms fails to give back shows up as a difference.
    const size_t used = heapStatistics(programHeap()).usedBlocks;
    Wide* one = new Wide;
    Wide* many = new Wide[5];
    CHECK(reinterpret_cast<uintptr_t>(one) % 64 == 0);
    CHECK(reinterpret_cast<uintptr_t>(many) % 64 == 0);
    int* plain = new int[3]{1, 2, 3};
    CHECK(reinterpret_cast<uintptr_t>(plain) % 16 == 0);
    CHECK_EQ(plain[2], 3);
    // Half the address space cannot be had, and the nothrow forms must report that as null, for
    // the plain and for the aligned operator alike.
    CHECK(observed(new (std::nothrow) char[SIZE_MAX / 2]) == nullptr);
    CHECK(observed(operator new(SIZE_MAX / 2, std::align_val_t(64), std::nothrow)) == nullptr);
    delete one;
    delete[] many;
    delete[] plain;
    // The Triangle is destroyed through a Shape pointer, which relies on the virtual destructor.
    std::unique_ptr<Shape> shape = std::make_unique<Triangle>();
    CHECK_EQ(shape->corners(), 3);
    shape.reset();
    CHECK_EQ(heapStatistics(programHeap()).usedBlocks, used);
}

namespace {

std::vector<void*> reserve;
int handlerCalls = 0;
// operator new calls the handler and tries again for as long as one is installed. Each call frees
// one block from the end of the list. With nothing left to free the handler removes itself, since
// otherwise the retries would never end.
void releaseReserve() {
    ++handlerCalls;
    if (reserve.empty()) {
        std::set_new_handler(nullptr);
        return;
    }
    free(reserve.back());
    reserve.pop_back();
}

}  // namespace

// The vector gets its room before the heap is filled, because push_back could not grow it
// afterwards. That covers 64 blocks of 4 MB, or 256 MB.
TEST(newHandlerRunsUntilTheAllocationFits) {
    // Fill the heap, then let the handler give back blocks until 8 MB fit.
    reserve.reserve(64);
    while (void* p = malloc(4 << 20)) reserve.push_back(p);
    CHECK(reserve.size() > 2);
    CHECK(std::set_new_handler(releaseReserve) == nullptr);
    char* big = observed(new char[8 << 20]);
    // What was left over is smaller than 4 MB, so together with one freed block it stays below 8
    // MB: at least two calls are needed.
    CHECK(handlerCalls >= 2);
    CHECK(std::get_new_handler() == releaseReserve);
    delete[] big;
    std::set_new_handler(nullptr);
    for (void* p : reserve) free(p);
    reserve.clear();
}

TEST(stringsVectorsAndSorting) {
    std::string path = "C:\\STUNTS";
    for (int i = 0; i < 50; ++i) path += "\\GARAGE" + std::to_string(i);
    CHECK_EQ(path.find("GARAGE49"), path.size() - 8);
    // "C:\STUNTS" has 9 characters and "\GARAGE0" has 8, which gives 17. The closing backslash
    // keeps GARAGE10 to GARAGE19 from matching.
    CHECK_EQ(path.rfind("\\GARAGE1\\"), 17u);
    std::vector<std::string> names;
    // 7919 shares no factor with 300, so the products modulo 300 give each number from 0 to 299
    // once, in mixed order.
    for (int i = 0; i < 300; ++i) names.push_back("car" + std::to_string((i * 7919) % 300));
    std::sort(names.begin(), names.end());
    CHECK_EQ(names.front(), std::string("car0"));
    // Strings sort by character, not by number: "car99" comes after "car299" because '9' is
    // greater than '2'.
    CHECK_EQ(names.back(), std::string("car99"));
    CHECK(std::is_sorted(names.begin(), names.end()));
}

TEST(unorderedMapsFindEverythingAcrossRehashes) {
    std::unordered_map<std::string, int> byId;
    size_t lastBuckets = byId.bucket_count();
    int rehashes = 0;
    for (int i = 0; i < 20000; ++i) {
        byId["id" + std::to_string(i)] = i;
        if (byId.bucket_count() != lastBuckets) {
            ++rehashes;
            lastBuckets = byId.bucket_count();
        }
        CHECK(byId.load_factor() <= byId.max_load_factor());
    }
    CHECK(rehashes > 5);
    bool all = true;
    for (int i = 0; i < 20000; ++i) {
        const auto found = byId.find("id" + std::to_string(i));
        all = all && found != byId.end() && found->second == i;
    }
    CHECK(all);
    // Removes the even keys and leaves 10000 odd ones, whose values add up to 10000 squared. The
    // sum is taken after the forced rehash, so it also shows that no element was lost in the move.
    for (int i = 0; i < 20000; i += 2) byId.erase("id" + std::to_string(i));
    CHECK_EQ(byId.size(), 10000u);
    byId.rehash(50000);
    CHECK(byId.bucket_count() >= 50000);
    long long sum = 0;
    for (const auto& [key, value] : byId) sum += value;
    CHECK_EQ(sum, 100000000LL);  // the odd numbers below 20000
    CHECK(byId.find("id2") == byId.end());
    static int cells[100];
    std::unordered_map<const void*, double> byPointer;
    for (int i = 0; i < 100; ++i) byPointer[&cells[i]] = i;
    CHECK_EQ(byPointer.at(&cells[99]), 99.0);
}

TEST(functionsOptionalsAndToString) {
    int calls = 0;
    std::function<long long(char*, size_t)> read = [&calls](char*, size_t n) {
        ++calls;
        return static_cast<long long>(n) * 2;
    };
    // The copy holds the same reference to calls, so calling it raises the original counter.
    std::function<long long(char*, size_t)> copy = read;
    CHECK_EQ(copy(nullptr, 21), 42);
    CHECK_EQ(calls, 1);
    copy = nullptr;
    CHECK(!copy);
    std::optional<int> none, some = 5;
    CHECK(!none.has_value());
    CHECK_EQ(some.value_or(1) + none.value_or(1), 6);
    // Written as a subtraction to stay an int: 2147483648 does not fit one, so its negation would
    // have a wider type and select another overload.
    CHECK_EQ(std::to_string(-2147483647 - 1), std::string("-2147483648"));
    CHECK_EQ(std::to_string(9223372036854775807LL), std::string("9223372036854775807"));
    CHECK_EQ(std::to_string(4294967295u), std::string("4294967295"));
    CHECK_EQ(std::to_string(3.14159), std::string("3.141590"));
    // 1e20 is exactly representable as a double, so all 21 digits before the point are determined.
    CHECK_EQ(std::to_string(-1e20), std::string("-100000000000000000000.000000"));
}
