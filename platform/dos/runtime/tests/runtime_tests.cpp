// The runtime's test program, an i386 Linux program on the test system layer:
//   (no argument)   the runtime's own tests, "N passed, N failed" at the end
//   --cases         the comparison records that glibc_compare checks
//   --stop NAME     one way of stopping the program, for the script to check
//   --exit          exit handlers and buffered output at the program's end
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dos/runtime/fatal.h"
#include "platform/dos/runtime/tests/check.h"

void emitCases();

namespace {

struct Base {
    Base();
    virtual ~Base() = default;
    virtual void act() = 0;
};
[[gnu::noinline]] void actOn(Base* b) { b->act(); }
Base::Base() { actOn(this); }  // the pure function, called while constructing
struct Derived : Base {
    void act() override {}
};

void restoreScreen() { fputs("screen restored\n", stderr); }

// Each ends the program through the runtime's fatal path.
int stop(const char* name) {
    const std::string how = name;
    if (how == "abort") abort();
    if (how == "double-free") {
        void* p = malloc(10);
        __asm__ volatile("" : "+r"(p) : : "memory");  // or the optimizer drops the pair
        free(p);
        free(p);
    }
    if (how == "foreign-free") {
        static char notHeap[32];
        free(notHeap + 16);
    }
    if (how == "out-of-memory") {
        std::vector<char*> blocks;
        for (;;) blocks.push_back(new char[16 << 20]);
    }
    if (how == "length") {
        std::string s;
        s.reserve(s.max_size() + 1);
    }
    if (how == "range") {
        std::vector<int> v(3);
        return v.at(5);
    }
    if (how == "function") {
        std::function<int()> empty;
        return empty();
    }
    if (how == "pure-virtual") Derived d;
    if (how == "handler") {
        setFatalHandler(restoreScreen);
        printf("unflushed ");
        abort();
    }
    fputs("unknown stop\n", stderr);
    return 99;
}

struct Goodbye {
    ~Goodbye() { printf("static destructor\n"); }
};

void first() { printf("atexit first\n"); }
void late() { printf("registered while exiting\n"); }
void second() {
    printf("atexit second\n");
    atexit(late);
}

int exitOrder() {
    atexit(first);
    static Goodbye goodbye;  // registered after first, before second
    atexit(second);
    printf("main returns 7 without a line end;");
    return 7;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !strcmp(argv[1], "--cases")) {
        emitCases();
        return 0;
    }
    if (argc >= 3 && !strcmp(argv[1], "--stop")) return stop(argv[2]);
    if (argc >= 2 && !strcmp(argv[1], "--exit")) return exitOrder();
    return runAllTests(argc >= 2 ? argv[1] : nullptr);
}
