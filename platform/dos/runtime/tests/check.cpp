// The harness of check.h.
#include "platform/dos/runtime/tests/check.h"

#include <string.h>

#include "platform/dos/runtime/double_bits.h"

namespace {

// Links the test cases into one list and runs them in the order they registered. Registration
// happens in static constructors, so the two pointers and the counter get constant initial values
// and are ready before any of those constructors run. A failed check does not stop its test:
// failCheck only raises failuresInTest, which runAllTests clears before each test and reads after
// it.
TestCase* firstTest = nullptr;
TestCase* lastTest = nullptr;
int failuresInTest = 0;

}  // namespace

// Appends through the tail's next pointer, or to firstTest when the list is empty. The object
// itself is linked, so it must outlive the run.
void registerTest(TestCase* test) {
    (lastTest ? lastTest->next : firstTest) = test;
    lastTest = test;
}

void failCheck(const char* file, int line, const char* expression, const std::string& detail) {
    ++failuresInTest;
    printf("%s:%d: check failed: %s%s%s\n", file, line, expression, detail.empty() ? "" : ": ", detail.c_str());
}

std::string describe(long long value) { return std::to_string(value); }
std::string describe(unsigned long long value) { return std::to_string(value); }
std::string describe(std::string_view value) { return "\"" + std::string(value) + "\""; }

std::string describe(const void* value) {
    char text[24];
    snprintf(text, sizeof text, "%p", value);
    return text;
}

std::string describe(double value) {
    const uint64_t bits = bitsOf(value);
    char text[64];
    snprintf(text, sizeof text, "%.17g (0x%016llx)", value, static_cast<unsigned long long>(bits));
    return text;
}

int runAllTests(const char* filter) {
    int passed = 0, failed = 0;
    for (TestCase* test = firstTest; test; test = test->next) {
        if (filter && !strstr(test->name, filter)) continue;
        failuresInTest = 0;
        test->run();
        if (failuresInTest) {
            printf("FAILED %s\n", test->name);
            ++failed;
        } else {
            ++passed;
        }
    }
    printf("%d passed, %d failed\n", passed, failed);
    fflush(stdout);
    return failed ? 1 : 0;
}
