// A small test harness for the runtime's i386 test programs, which cannot
// link GoogleTest (it needs the host's whole C++ library): TEST registers a
// case, CHECK and CHECK_EQ record failures and go on, runAllTests reports.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <string_view>

struct TestCase {
    const char* name;
    void (*run)();
    TestCase* next;
};

void registerTest(TestCase* test);
void failCheck(const char* file, int line, const char* expression, const std::string& detail);
// Runs every test (those whose name contains `filter`, when not null) and
// prints "N passed, N failed"; the exit status.
int runAllTests(const char* filter);

struct TestRegistrar {
    TestRegistrar(TestCase* test) { registerTest(test); }
};

#define TEST(name)                                          \
    static void name##Test();                               \
    static TestCase name##Case{#name, name##Test, nullptr}; \
    static TestRegistrar name##Registrar{&name##Case};      \
    static void name##Test()

#define CHECK(condition) ((condition) ? (void)0 : failCheck(__FILE__, __LINE__, #condition, std::string()))

std::string describe(long long value);
std::string describe(unsigned long long value);
std::string describe(std::string_view value);
inline std::string describe(int value) { return describe(static_cast<long long>(value)); }
inline std::string describe(long value) { return describe(static_cast<long long>(value)); }
inline std::string describe(unsigned value) { return describe(static_cast<unsigned long long>(value)); }
inline std::string describe(unsigned long value) { return describe(static_cast<unsigned long long>(value)); }
inline std::string describe(const char* value) { return describe(std::string_view(value ? value : "(null)")); }
inline std::string describe(const std::string& value) { return describe(std::string_view(value)); }
inline std::string describe(bool value) { return value ? "true" : "false"; }
std::string describe(const void* value);
std::string describe(double value);

#define CHECK_EQ(actual, expected)                                                               \
    do {                                                                                         \
        const auto& checkActual = (actual);                                                      \
        const auto& checkExpected = (expected);                                                  \
        if (!(checkActual == checkExpected))                                                     \
            failCheck(__FILE__, __LINE__, #actual " == " #expected,                              \
                      "got " + describe(checkActual) + ", expected " + describe(checkExpected)); \
    } while (0)

// A deterministic generator for test inputs (splitmix64).
struct TestRandom {
    uint64_t state;
    explicit TestRandom(uint64_t seed) : state(seed) {}
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n).
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
};
