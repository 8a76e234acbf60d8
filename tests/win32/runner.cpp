// Runs every registered case (or those whose name holds the first argument)
// and prints "N passed, N failed"; the exit status is 1 when any failed.
#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/win32/check.h"

namespace {

struct TestCase {
    const char* name;
    TestFunction run;
};

std::vector<TestCase>& registry() {
    static std::vector<TestCase> cases;
    return cases;
}

int failuresInCase = 0;

}  // namespace

TestRegistration::TestRegistration(const char* name, TestFunction run) { registry().push_back({name, run}); }

void recordFailure(const char* file, int line, const std::string& what) {
    ++failuresInCase;
    std::printf("  %s:%d: %s\n", file, line, what.c_str());
    std::fflush(stdout);
}

std::string describe(std::string_view text) {
    // Long texts are cut, so a failed check on a big file stays readable.
    constexpr std::size_t shownBytes = 120;
    const bool cut = text.size() > shownBytes;
    if (cut) text = text.substr(0, shownBytes);
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 127 || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + (cut ? "\"..." : "\"");
}
std::string describe(const std::string& text) { return describe(std::string_view(text)); }
std::string describe(const char* text) { return describe(std::string_view(text)); }

int main(int argc, char** argv) {
    const char* filter = argc > 1 ? argv[1] : "";
    int passed = 0, failed = 0;
    for (const TestCase& test : registry()) {
        if (!std::strstr(test.name, filter)) continue;
        failuresInCase = 0;
        std::printf("%s\n", test.name);
        std::fflush(stdout);
        test.run();
        if (failuresInCase == 0) ++passed;
        else {
            ++failed;
            std::printf("  FAILED\n");
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
