// The test shim's registry, failure records and the runner: every case runs
// in registration order, one line per case and a closing count go to
// standard output (which the DOS shell redirects to the results file).
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstring>

namespace testing::internal {

namespace {

struct Case {
    const char* suite;
    const char* name;
    Factory factory;
};

std::vector<Case>& registry() {
    static std::vector<Case> cases;
    return cases;
}

std::vector<std::string> failures;  // of the running case
bool fatalSeen = false;

}  // namespace

Registration::Registration(const char* suite, const char* name, Factory factory) {
    registry().push_back({suite, name, factory});
}

std::string quoted(std::string_view text) {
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

Outcome checkBool(bool value, bool wanted, const char* text) {
    if (value == wanted) return {};
    return {std::string("expected ") + text + " to be " + (wanted ? "true" : "false")};
}

Outcome nearlyEqual(double a, double b, const char* aText, const char* bText) {
    // Within 4 units in the last place, as GoogleTest's EXPECT_DOUBLE_EQ.
    const double scale = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    if (a == b || std::fabs(a - b) <= 4 * DBL_EPSILON * scale) return {};
    return {std::string("expected ") + aText + " == " + bText + ", got " + describe(a) + " and " + describe(b)};
}

void Reporter::operator=(const MessageTail& tail) const {
    std::string text = std::string(file) + ":" + std::to_string(line) + ": " + outcome.failure;
    if (!tail.text.empty()) text += " (" + tail.text + ")";
    failures.push_back(text);
    if (fatal) fatalSeen = true;
}

bool fatalFailureSeen() { return fatalSeen; }

}  // namespace testing::internal

int main() {
    using namespace testing::internal;
    int passed = 0, failed = 0;
    for (const Case& test : registry()) {
        // The case's name first, so a case that hangs or crashes shows.
        std::printf("run %s.%s\n", test.suite, test.name);
        std::fflush(stdout);
        failures.clear();
        fatalSeen = false;
        testing::Test* instance = test.factory();
        instance->SetUp();
        if (!fatalSeen) instance->TestBody();
        instance->TearDown();
        delete instance;
        if (failures.empty()) {
            ++passed;
            std::printf("ok %s.%s\n", test.suite, test.name);
        } else {
            ++failed;
            std::printf("FAIL %s.%s\n", test.suite, test.name);
            for (const std::string& failure : failures) std::printf("  %s\n", failure.c_str());
        }
        std::fflush(stdout);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
