// A tiny test runner for the Windows test program (no GoogleTest there):
// WIN_TEST registers a case, CHECK and CHECK_EQ record failures and go on.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

using TestFunction = void (*)();

struct TestRegistration {
    TestRegistration(const char* name, TestFunction run);
};

// Records a failed check of the running case.
void recordFailure(const char* file, int line, const std::string& what);

// Readable values for failure messages: texts quoted with their control bytes escaped.
std::string describe(std::string_view text);
std::string describe(const std::string& text);
std::string describe(const char* text);
template <typename T>
std::string describe(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

#define WIN_TEST(name)                                          \
    static void name();                                         \
    static const TestRegistration name##Registration(#name, name); \
    static void name()

#define CHECK(condition) \
    ((condition) ? void() : recordFailure(__FILE__, __LINE__, "CHECK(" #condition ")"))

#define CHECK_EQ(actual, expected)                                                                       \
    do {                                                                                                 \
        const auto& checkActual = (actual);                                                              \
        const auto& checkExpected = (expected);                                                          \
        if (!(checkActual == checkExpected))                                                             \
            recordFailure(__FILE__, __LINE__,                                                            \
                          #actual " is " + describe(checkActual) + ", expected " + describe(checkExpected)); \
    } while (false)
