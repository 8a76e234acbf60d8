// Reads the DOS runtime's comparison records (dos_runtime_tests --cases) and
// runs each input through glibc: strtod, strtol and its family, snprintf and
// the string comparisons must agree exactly, so must the rounding functions
// and sqrt; sine and cosine may differ by one unit in the last place, and
// the counts of such differences are reported. Prints the failures and
// "N passed, N failed"; the exit status is 1 on any failure.
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

#include "platform/dos/runtime/double_bits.h"

namespace {

// Takes one record per line from standard input. The first word selects a checker, which reads the
// remaining fields from the same stream, computes the reference result and books the outcome with
// pass or fail in the shared tallies. Text travels as two hex digits per byte, so that spaces and
// control characters survive word-by-word reading, and "-" stands for empty text, which would
// otherwise vanish as a field. Doubles travel as their bits. The input must close with an "end"
// record, so that a truncated stream counts as a failure.
std::string unhex(const std::string& text) {
    if (text == "-") return "";
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

std::string printable(const std::string& text) {
    std::string out;
    // Read as unsigned, so that a byte such as 0xE9 prints as \xe9 and not as a sign-extended
    // negative number.
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    // Limits the result to 163 characters, which keeps the fixed message buffers of the callers
    // large enough for the numbers that follow the text.
    return out.size() > 160 ? out.substr(0, 160) + "..." : out;
}

// Distance in units in the last place, NaNs equal to each other.
uint64_t ulps(uint64_t a, uint64_t b) {
    if (std::isnan(fromBits(a)) && std::isnan(fromBits(b))) return 0;
    // Doubles are stored as sign and magnitude, so their raw bits do not sort by value. This maps
    // them onto one rising unsigned scale with both zeros at 0x8000000000000000. The smallest
    // positive number lands one above and the smallest negative one below, so they are two units
    // apart.
    auto ordered = [](uint64_t x) {
        return x >> 63 ? 0x8000000000000000ull - (x & ~(1ull << 63)) : x + 0x8000000000000000ull;
    };
    const uint64_t x = ordered(a), y = ordered(b);
    return x > y ? x - y : y - x;
}

struct Tally {
    long passed = 0, failed = 0;
    long oneUlp = 0;  // sine and cosine: results one unit apart
};

// Keyed by the kind of check, or by the function's name for math. An entry appears on its first
// pass or failure, and the final report lists them in alphabetical order.
std::map<std::string, Tally> tallies;
long reportedFailures = 0;

void fail(const std::string& kind, const std::string& message) {
    ++tallies[kind].failed;
    // The limit of 60 messages is shared by all kinds. Later failures are still counted, only not
    // printed.
    if (++reportedFailures <= 60) std::cout << "differs from glibc (" << kind << "): " << message << "\n";
}

void pass(const std::string& kind) { ++tallies[kind].passed; }

// The standard fixes only the sign of a comparison's result, not its size, so both sides are
// compared as -1, 0 or 1.
int sign(int r) { return (r > 0) - (r < 0); }

// Compares the result by its bits, which tells -0 from 0 where == would not. The error code and
// the number of characters consumed must agree as well.
void checkStrtod(std::istringstream& in) {
    std::string text;
    uint64_t bits;
    int error, used;
    in >> text >> std::hex >> bits >> std::dec >> error >> used;
    const std::string input = unhex(text);
    // A successful strtod leaves errno alone, so an old value would be taken for this call's
    // error.
    errno = 0;
    char* end;
    const double expected = std::strtod(input.c_str(), &end);
    const int expectedError = errno, expectedUsed = static_cast<int>(end - input.c_str());
    // glibc may pick another NaN's payload for "nan(...)"; the DOS runtime keeps the quiet one with the number.
    if (bitsOf(expected) == bits && expectedError == error && expectedUsed == used) return pass("strtod");
    char message[600];
    std::snprintf(message, sizeof message,
                  "strtod(\"%s\") gave %016" PRIx64 " errno %d used %d, glibc %016" PRIx64 " errno %d used %d",
                  printable(input).c_str(), bits, error, used, bitsOf(expected), expectedError, expectedUsed);
    fail("strtod", message);
}

// strtol and strtoul with a 32-bit long, as glibc's i386 build gives them,
// from glibc's 64-bit strtoll and strtoull.
long long expectedStrtol(const std::string& kind, const std::string& text, int base, int& error, int& used) {
    // Starts at the text, so that the consumed count is 0 if the library refuses the base and does
    // not store an end pointer.
    char* end = const_cast<char*>(text.c_str());
    errno = 0;
    long long value;
    if (kind == "l") {
        value = std::strtoll(text.c_str(), &end, base);
        // The host's function accepts 64 bits, so the 32-bit limits are applied here: "3000000000"
        // becomes 2147483647 with ERANGE, and "-3000000000" becomes -2147483648 with ERANGE.
        if (errno == ERANGE || value > INT32_MAX || value < INT32_MIN) {
            errno = ERANGE;
            value = value < 0 ? INT32_MIN : INT32_MAX;
        }
    } else if (kind == "ul") {
        const unsigned long long raw = std::strtoull(text.c_str(), &end, base);
        const char* p = text.c_str();
        while (std::isspace(static_cast<unsigned char>(*p))) ++p;
        // strtoull negates the number after a minus sign, so the sign has to be found in the text
        // to recover the magnitude for the range test. For "-1" raw is 2^64 - 1 and the magnitude
        // 1, which is in range and gives 4294967295 without an error. "-5000000000" has a
        // magnitude above UINT32_MAX and gives ERANGE.
        const bool negative = *p == '-';
        const unsigned long long magnitude = negative ? 0 - raw : raw;
        if (errno == ERANGE || magnitude > UINT32_MAX) {
            errno = ERANGE;
            value = UINT32_MAX;
        } else {
            value = static_cast<uint32_t>(negative ? 0 - static_cast<uint32_t>(magnitude) : magnitude);
        }
    } else if (kind == "ll") {
        value = std::strtoll(text.c_str(), &end, base);
    } else {
        value = static_cast<long long>(std::strtoull(text.c_str(), &end, base));
    }
    // Picked up right after the conversion, before another library call can change it.
    error = errno;
    used = static_cast<int>(end - text.c_str());
    return value;
}

void checkStrtol(std::istringstream& in) {
    std::string kind, text;
    int base, error, used;
    unsigned long long value;
    in >> kind >> base >> text >> std::hex >> value >> std::dec >> error >> used;
    const std::string input = unhex(text);
    int expectedError, expectedUsed;
    // Negative results are sign-extended to 64 bits, so -1 from "l" is compared as
    // ffffffffffffffff, while "ul" results stay within the low 32 bits.
    const unsigned long long expected = static_cast<unsigned long long>(
        expectedStrtol(kind, input, base, expectedError, expectedUsed));
    // For a base it refuses (EINVAL) glibc leaves the end pointer as it was, and
    // a sanitizer's wrapper sets it to anything: the runtime points it at the text.
    if (expectedError == EINVAL) expectedUsed = used == 0 ? 0 : -1;
    if (expected == value && expectedError == error && expectedUsed == used) return pass("strtol");
    char message[400];
    std::snprintf(message, sizeof message,
                  "strto%s(\"%s\", %d) gave %llx errno %d used %d, glibc %llx errno %d used %d", kind.c_str(),
                  printable(input).c_str(), base, value, error, used, expected, expectedError, expectedUsed);
    fail("strtol", message);
}

void checkPrintf(std::istringstream& in) {
    std::string type, formatHex, argument, outHex;
    int result;
    in >> type >> formatHex >> argument >> outHex >> result;
    const std::string format = unhex(formatHex), out = unhex(outHex);
    char expected[1500];
    int n;
    // For "s" the argument field is text in hex. For the other types it is a number of up to 64
    // bits, given in hex.
    const uint64_t bits = type == "s" ? 0 : std::stoull(argument, nullptr, 16);
    // The low 32 bits as a signed int, the width of int and long on i386. The branches below widen
    // it to what the host's format expects.
    const int32_t narrow = static_cast<int32_t>(static_cast<uint32_t>(bits));
    if (type == "s") {
        n = std::snprintf(expected, sizeof expected, format.c_str(), unhex(argument).c_str());
    } else if (type == "w") {
        // Passes two ints, the 7 first, so a format such as "%*d" takes 7 as its width and then
        // prints the value.
        n = std::snprintf(expected, sizeof expected, format.c_str(), 7, narrow);
    } else if (type == "q") {
        n = std::snprintf(expected, sizeof expected, format.c_str(), static_cast<long long>(bits));
    } else if (type == "p") {
        n = std::snprintf(expected, sizeof expected, format.c_str(),
                          reinterpret_cast<void*>(static_cast<uintptr_t>(bits)));
    } else if (type == "d") {
        n = std::snprintf(expected, sizeof expected, format.c_str(), fromBits(bits));
    } else if (format.find('z') != std::string::npos) {  // the i386 widths, passed at the host's
        // The extension must match the conversion: the bits ffffffff have to print as 4294967295
        // with %zu, which needs zero extension, and as -1 with %zd, which needs the sign.
        n = format.find("zu") != std::string::npos
                ? std::snprintf(expected, sizeof expected, format.c_str(),
                                static_cast<size_t>(static_cast<uint32_t>(narrow)))
                : std::snprintf(expected, sizeof expected, format.c_str(), static_cast<ptrdiff_t>(narrow));
    } else if (format.find('t') != std::string::npos) {
        n = std::snprintf(expected, sizeof expected, format.c_str(), static_cast<ptrdiff_t>(narrow));
    } else if (format.find("lu") != std::string::npos) {
        // "lu" is tested before the plain 'l', which would match it too and pass the value
        // sign-extended: ffffffff would then print as a 64-bit number instead of 4294967295.
        n = std::snprintf(expected, sizeof expected, format.c_str(),
                          static_cast<unsigned long>(static_cast<uint32_t>(narrow)));
    } else if (format.find('l') != std::string::npos) {
        n = std::snprintf(expected, sizeof expected, format.c_str(), static_cast<long>(narrow));
    } else {
        // Conversions without a length modifier read 32 bits on both systems, so the value goes
        // through unchanged.
        n = std::snprintf(expected, sizeof expected, format.c_str(), narrow);
    }
    // snprintf returns the full length even when the buffer cuts the text, so the count is checked
    // along with the characters.
    if (out == expected && n == result) return pass("printf");
    fail("printf", "snprintf(\"" + printable(format) + "\", " + (type == "s" ? printable(unhex(argument)) : argument) +
                       ") gave \"" + printable(out) + "\" (" + std::to_string(result) + "), glibc \"" +
                       printable(expected) + "\" (" + std::to_string(n) + ")");
}

void checkMath(std::istringstream& in) {
    std::string name;
    uint64_t x, y;
    in >> name >> std::hex >> x >> y;
    using Function = double (*)(double);
    // Built once, on the first math record. The lambdas select the double overload of each
    // function.
    static const std::unordered_map<std::string, Function> functions = {
        {"sin", [](double v) { return std::sin(v); }},     {"cos", [](double v) { return std::cos(v); }},
        {"sqrt", [](double v) { return std::sqrt(v); }},   {"floor", [](double v) { return std::floor(v); }},
        {"ceil", [](double v) { return std::ceil(v); }},   {"trunc", [](double v) { return std::trunc(v); }},
        {"round", [](double v) { return std::round(v); }}, {"nearbyint", [](double v) { return std::nearbyint(v); }},
        {"rint", [](double v) { return std::rint(v); }},   {"fabs", [](double v) { return std::fabs(v); }},
    };
    // The argument is rebuilt from its bits, so both sides compute on exactly the same double,
    // with no rounding from a decimal form.
    const uint64_t expected = bitsOf(functions.at(name)(fromBits(x)));
    const uint64_t distance = ulps(expected, y);
    const bool nanBoth = std::isnan(fromBits(expected)) && std::isnan(fromBits(y));
    // Equality is tested on the bits and not on the distance: 0 and -0 are zero units apart, yet a
    // result with the wrong sign of zero must fail.
    if (expected == y || nanBoth) return pass(name);
    if ((name == "sin" || name == "cos") && distance == 1) {
        // Counted here and again as a pass, so the report gives these as a part of the agreeing
        // results.
        ++tallies[name].oneUlp;
        return pass(name);
    }
    char message[200];
    std::snprintf(message, sizeof message, "%s(%.17g) gave %.17g, glibc %.17g (%" PRIu64 " ulps)", name.c_str(),
                  fromBits(x), fromBits(y), fromBits(expected), distance);
    fail(name, message);
}

void checkOrder(std::istringstream& in) {
    std::string name, aHex, bHex;
    int result;
    in >> name >> aHex >> bHex >> result;
    const std::string a = unhex(aHex), b = unhex(bHex);
    int expected;
    // For strncmp the limit is attached to the name, so "strncmp5" compares at most 5 characters.
    // memcmp takes its length from the first text, so the second must be at least as long.
    if (name == "strcmp") expected = sign(std::strcmp(a.c_str(), b.c_str()));
    else if (name == "memcmp") expected = sign(std::memcmp(a.data(), b.data(), a.size()));
    else expected = sign(std::strncmp(a.c_str(), b.c_str(), std::stoul(name.substr(7))));
    if (expected == result) return pass("order");
    fail("order", name + "(\"" + printable(a) + "\", \"" + printable(b) + "\") gave " + std::to_string(result) +
                      ", glibc " + std::to_string(expected));
}

// libstdc++'s bucket counts for a 32-bit size_t: its prime list ends at
// 4294967291, where the next resize becomes the largest size_t.
void checkBucket(std::istringstream& in) {
    std::string what;
    unsigned load2;
    in >> what >> std::hex >> load2 >> std::dec;
    // The record holds twice the maximum load factor, which lets halves travel as whole numbers: 3
    // means 1.5. The policy class is internal to libstdc++, so this program has to be built with
    // that library.
    std::__detail::_Prime_rehash_policy policy(static_cast<float>(load2) / 2);
    constexpr size_t lastPrime = 4294967291u, largest32 = 0xFFFFFFFFu;
    auto nextBucket = [&](size_t n, size_t& resize) {
        size_t b = policy._M_next_bkt(n);
        resize = policy._M_next_resize;
        // The host's 64-bit prime list goes on past this point. Reaching the last prime exactly
        // counts too, because the next resize must then be the 32-bit maximum and not the host's
        // figure.
        if (b >= lastPrime) {
            b = lastPrime;
            resize = largest32;
            policy._M_next_resize = largest32;
        }
        return b;
    };
    if (what == "next") {
        size_t n, buckets, resize;
        in >> n >> buckets >> resize;
        size_t expectedResize;
        const size_t expected = nextBucket(n, expectedResize);
        if (expected == buckets && expectedResize == resize) return pass("bucket");
        fail("bucket", "_M_next_bkt(" + std::to_string(n) + ") gave " + std::to_string(buckets) + " resize " +
                           std::to_string(resize) + ", libstdc++ " + std::to_string(expected) + " resize " +
                           std::to_string(expectedResize));
        return;
    }
    size_t buckets, elements, inserting, before, count, after;
    int rehash;
    in >> buckets >> elements >> inserting >> before >> rehash >> count >> after;
    // The decision depends on the threshold left by earlier growth, so the recorded one is put in
    // place first. The call may move it, and the new value is compared with the record's last
    // field.
    policy._M_next_resize = before;
    const auto [expectedRehash, expectedCount] = policy._M_need_rehash(buckets, elements, inserting);
    if (expectedRehash == (rehash != 0) && expectedCount == count && policy._M_next_resize == after)
        return pass("bucket");
    fail("bucket", "_M_need_rehash(" + std::to_string(buckets) + ", " + std::to_string(elements) + ", " +
                       std::to_string(inserting) + ") from " + std::to_string(before) + " gave " +
                       std::to_string(rehash) + " " + std::to_string(count) + " resize " + std::to_string(after) +
                       ", libstdc++ " + std::to_string(expectedRehash) + " " + std::to_string(expectedCount) +
                       " resize " + std::to_string(policy._M_next_resize));
}

}  // namespace

int main() {
    std::string line;
    bool ended = false;
    // Lines that start with an unknown word. Each one counts as a failure, but only the first five
    // are printed.
    long malformed = 0;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "strtod") checkStrtod(in);
        else if (kind == "strtol") checkStrtol(in);
        else if (kind == "printf") checkPrintf(in);
        else if (kind == "math") checkMath(in);
        else if (kind == "order") checkOrder(in);
        else if (kind == "bucket") checkBucket(in);
        else if (kind == "end") ended = true;
        else if (++malformed <= 5) std::cout << "not a record: " << printable(line) << "\n";
        // A stream keeps its failed state, so this one test after the dispatch notices a missing
        // or unreadable field in whichever checker ran. The "end" record is exempt.
        if (in.fail() && kind != "end") fail("records", "unreadable record: " + printable(line));
    }
    // A missing "end" record adds one failure, so the run cannot succeed on truncated or empty
    // input even if all the records it did read agree.
    long passed = 0, failed = malformed + (ended ? 0 : 1);
    if (!ended) std::cout << "the records stop before their end\n";
    for (const auto& [kind, t] : tallies) {
        std::cout << kind << ": " << t.passed << " agree";
        if (t.oneUlp) std::cout << " (" << t.oneUlp << " of them one unit in the last place apart)";
        if (t.failed) std::cout << ", " << t.failed << " differ";
        std::cout << "\n";
        passed += t.passed;
        failed += t.failed;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed ? 1 : 0;
}
