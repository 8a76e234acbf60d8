// The comparison records: inputs run through the runtime's functions, one
// line each, for glibc_compare to run through glibc and compare:
//   strtod IN BITS ERRNO USED        strtol KIND BASE IN VALUE ERRNO USED
//   printf TYPE FORMAT ARG OUT RET   math NAME X Y
//   order NAME A B SIGN              bucket NEXT|REHASH ...
// Texts are in hexadecimal, numbers' bits too, so no input can break a line.
#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos/runtime/big_number.h"
#include "platform/dos/runtime/double_bits.h"
#include "platform/dos/runtime/tests/check.h"

namespace {

// Bytes are read as unsigned char, since a negative char would index before the table: 0xE9 gives
// 14 and 9, so "e9".
std::string hex(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    // An empty text becomes "-", which no hexadecimal text can equal, so the field doesn't vanish
    // from its space-separated record.
    return out.empty() ? "-" : out;
}

// A finite double from random bits, all exponents alike.
double randomFinite(TestRandom& random) {
    // Draws again while the exponent bits are all ones, the pattern of infinities and NaNs.
    for (;;) {
        const double x = fromBits(random.next());
        if (isfinite(x)) return x;
    }
}

// Prints the result as bits, so -0 and 0 stay distinct and the last bit counts. USED is the
// distance strtod moved end, 0 when it found no number.
void strtodRecord(const std::string& text) {
    // strtod sets errno on a range error but doesn't clear it on success, so a value left by an
    // earlier record would show up in this one.
    errno = 0;
    char* end;
    const double value = strtod(text.c_str(), &end);
    printf("strtod %s %016llx %d %d\n", hex(text).c_str(), static_cast<unsigned long long>(bitsOf(value)), errno,
           static_cast<int>(end - text.c_str()));
}

// Takes its own copy because the divisions use the number up. Remainders come lowest digit first,
// so each goes in at the front: 25 gives 5, then 2, hence "25". The test at the end of the loop
// lets zero yield "0".
std::string decimalOf(BigNumber n) {
    std::string digits;
    do digits.insert(0, 1, static_cast<char>('0' + n.divide(10)));
    while (!n.isZero());
    return digits;
}

// The exact decimal value halfway between a positive double and the next,
// as digits and a power of ten; the strings just above and just below it.
void halfwayRecords(double d) {
    // Needs the sign bit clear, as the shift by 52 would otherwise carry it into the exponent
    // field. For 1.0 the field is 1023, m is 2^52 and e is -52, so the halfway point is (2^53 + 1)
    // * 2^-53.
    const uint64_t b = bitsOf(d);
    const int field = static_cast<int>(b >> 52);
    // Normal numbers have an implied top bit that the stored fraction leaves out. Subnormals
    // (field 0) lack it and share the exponent of field 1, hence the substitution in e.
    const uint64_t m = (b & ((1ull << 52) - 1)) | (field ? 1ull << 52 : 0);
    const int e = (field ? field : 1) - 1075;  // d = m * 2^e
    BigNumber n(2 * m + 1);                    // halfway = (2m + 1) * 2^(e - 1)
    int exponent10 = 0;
    // From e = 1 up the halfway point is an integer, and shifting gives it exactly. Below that,
    // each division by 2 is written as a multiplication by 5 and a division by 10: for 1.0, 53
    // multiplications and a final exponent of -53.
    if (e - 1 >= 0) {
        n.shiftLeft(e - 1);
    } else {
        for (int i = 0; i < 1 - e; ++i) n.multiplyAdd(5);  // (2m + 1) * 5^k / 10^k
        exponent10 = e - 1;
    }
    const std::string digits = decimalOf(n);
    const std::string power = "e" + std::to_string(exponent10);
    // The exact tie, which round-to-nearest settles in favour of the neighbour whose last bit is
    // even.
    strtodRecord(digits + power);
    const std::string tail(22, '0');
    // Appends 21 zeros and a 1 and lowers the exponent by 22, which adds one unit in the 22nd
    // place after the last exact digit. That is enough to make the upper neighbour the right
    // answer, and a parser that drops the far digits would see a tie.
    strtodRecord(digits + tail.substr(1) + "1" + "e" + std::to_string(exponent10 - 22));
    std::string below = digits;
    int i = static_cast<int>(below.size()) - 1;
    // Subtracts one from the digit string with borrow: "250" becomes "249". The 22 nines added
    // afterwards put the value one unit of the 22nd further place below the tie. Trailing zeros
    // can occur only on the shifted path, since an odd number times a power of five ends in 5. A
    // leading zero left by the borrow doesn't change the value.
    for (; i >= 0 && below[i] == '0'; --i) below[i] = '9';
    if (i >= 0) --below[i];
    strtodRecord(below + std::string(22, '9') + "e" + std::to_string(exponent10 - 22));
}

void strtodCases(TestRandom& random) {
    // Partial numbers check how far end moves: "1e+" uses one character, because an exponent
    // without digits isn't part of the number. The long decimals sit at rounding borders:
    // 1.7976931348623158e308 still rounds to the largest double while ...159e308 overflows, and
    // 9007199254740993 is a tie that goes to the even 9007199254740992.
    static const char* const fixed[] = {
        "0",
        "-0",
        "+0.0e10",
        "1",
        "-1",
        "0.1",
        "1.",
        ".1",
        ".",
        "e5",
        "-.e5",
        "1e",
        "1e+",
        "1e-x",
        "  \t\n+1.5e+3xyz",
        "1e308",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "1e309",
        "1e400",
        "2.2250738585072014e-308",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "2.2250738585072013e-308",
        "4.9406564584124654e-324",
        "2.4703282292062328e-324",
        "2.4703282292062327e-324",
        "1e-320",
        "1e-400",
        "9007199254740993",
        "9007199254740995",
        "9007199254740992.5",
        "123456789012345678901234567890e-10",
        "00000000000000000000000001",
        "0.0000000000000000000000000000001e31",
        "1e-1000000000000000",
        "1e99999999999",
        "inf",
        "-INF",
        "Infinity",
        "infinit",
        "infinityx",
        "nan",
        "-nan",
        "NaN(123)",
        "nan(0x8000000000000)",
        "nan(abc)",
        "nan(",
        "nan(1",
        "0x",
        "0x.",
        "0x.p1",
        "0x1p",
        "0x1p-1074",
        "0x1.8p-1074",
        "0x1p-1075",
        "0x1p-1076",
        "0x1.00000000000008p0",
        "0x1.000000000000081p0",
        "0x1.fffffffffffffp1023",
        "0x1.fffffffffffff8p1023",
        "0X1P+4",
        "0x123456789abcdef0123p-40",
        "-0x0.0000000000001p-1022",
        "0x1e",
        "3.14159265358979323846264338327950288",
        "2.718281828459045235360287471352662497757",
        "1,5",
        "--1",
        "+-1",
    };
    for (const char* text : fixed) strtodRecord(text);
    // Digits and exponent must be combined before the range is judged: this text is exactly 1
    // although its digits alone exceed any double, and the next is 0.1 although its digits alone
    // would underflow.
    strtodRecord("1" + std::string(500, '0') + "e-500");
    strtodRecord("0." + std::string(400, '0') + "1e400");
    strtodRecord(std::string(800, '9'));
    // The final 1 lies far beyond double precision, so the result is 1, but all 792 digits must be
    // consumed.
    strtodRecord("1." + std::string(790, '0') + "1");
    char text[2000];
    for (int i = 0; i < 4000; ++i) {
        const double x = randomFinite(random);
        // 17 significant digits identify every double, so reading this text back must return x
        // itself. The shorter precisions below generally give a neighbouring value.
        snprintf(text, sizeof text, "%.17g", x);
        strtodRecord(text);
        snprintf(text, sizeof text, "%.*e", static_cast<int>(random.below(25)), x);
        strtodRecord(text);
        // Keeps the plain notation to about 30 digits before the point, and avoids tiny values
        // that would print as nothing but zeros.
        if (fabs(x) < 1e30 && fabs(x) > 1e-30) {
            snprintf(text, sizeof text, "%.*f", static_cast<int>(random.below(40)), x);
            strtodRecord(text);
        }
    }
    for (int i = 0; i < 6000; ++i) {
        std::string s = random.below(4) == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random.below(i % 5 == 0 ? 60 : 20));
        // The point can fall before the first digit or, when it equals the digit count, not appear
        // at all, as d never reaches that value.
        const int point = static_cast<int>(random.below(static_cast<uint32_t>(digits + 1)));
        for (int d = 0; d < digits; ++d) {
            if (d == point) s += '.';
            s += static_cast<char>('0' + random.below(10));
        }
        // Exponents run from -360 to 339, past both ends of the double range, so overflow and
        // underflow turn up along with ordinary results.
        s += "e" + std::to_string(static_cast<int>(random.below(700)) - 360);
        strtodRecord(s);
    }
    for (int i = 0; i < 700; ++i) {
        double d = fabs(randomFinite(random));
        if (i % 7 == 0) d = fromBits(random.next() & ((1ull << 52) - 1));  // subnormal
        // halfwayRecords needs a positive number with a finite successor. Zero fails the first
        // condition, and the largest finite double, whose bits are tested here, the second.
        if (d == 0 || bitsOf(d) == 0x7FEFFFFFFFFFFFFFull) continue;
        halfwayRecords(d);
    }
}

// The value is widened to 64 bits by the rules of its own type: with a 32-bit long, -1 from "l"
// prints as sixteen f's, while 4294967295 from "ul" prints as eight.
void strtolRecord(const char* kind, const std::string& text, int base) {
    errno = 0;
    char* end;
    long long value;
    if (!strcmp(kind, "l")) value = strtol(text.c_str(), &end, base);
    else if (!strcmp(kind, "ul")) value = static_cast<long long>(strtoul(text.c_str(), &end, base));
    else if (!strcmp(kind, "ll")) value = strtoll(text.c_str(), &end, base);
    else value = static_cast<long long>(strtoull(text.c_str(), &end, base));
    printf("strtol %s %d %s %llx %d %d\n", kind, base, hex(text).c_str(), static_cast<unsigned long long>(value), errno,
           static_cast<int>(end - text.c_str()));
}

void strtolCases(TestRandom& random) {
    // The numbers lie on and one past the limits of the 32-bit and 64-bit types. Others test where
    // parsing stops: "08" in base 0 is octal, so only the "0" is used, and "0x1g" in base 16 stops
    // at the g.
    static const char* const fixed[] = {
        "0",
        "-0",
        "12",
        "  -12x",
        "+7",
        "2147483647",
        "2147483648",
        "-2147483648",
        "-2147483649",
        "4294967295",
        "4294967296",
        "-1",
        "-4294967295",
        "-4294967296",
        "9223372036854775807",
        "9223372036854775808",
        "-9223372036854775808",
        "-9223372036854775809",
        "18446744073709551615",
        "18446744073709551616",
        "99999999999999999999999",
        "0x",
        "0x1g",
        "0X7fffffff",
        "0xffffffffffffffff",
        "0x10000000000000000",
        "077",
        "08",
        "0b101",
        "z",
        "Zz",
        "",
        "-",
        " +",
        "1_000",
    };
    // 0 takes the base from the text's prefix. 1 and 37 lie outside the accepted range and stay at
    // the end, because the random texts below index only the first six entries.
    const int bases[] = {0, 10, 16, 8, 2, 36, 1, 37};
    const char* kinds[] = {"l", "ul", "ll", "ull"};
    for (const char* kind : kinds)
        for (const char* text : fixed)
            for (int base : bases) strtolRecord(kind, text, base);
    for (int i = 0; i < 2000; ++i) {
        std::string s = random.below(3) == 0 ? "-" : "";
        const int length = 1 + static_cast<int>(random.below(22));
        // x, y and z are digits in base 36 but not in base 16, so many texts end early. Up to 22
        // digits is enough to overflow 64 bits in base 10.
        for (int d = 0; d < length; ++d) s += "0123456789abcdefxyz"[random.below(19)];
        strtolRecord(kinds[random.below(4)], s, bases[random.below(6)]);
    }
}

// The type letter tells how ARG was passed: i a 32-bit integer, w the same after a width of 7, q a
// 64-bit integer, p a pointer, d the bits of a double. A zero byte written by %c ends OUT when the
// buffer becomes a string, while RET still counts it.
void printfRecord(char type, const char* format, uint64_t argument, const std::string& out, int result) {
    printf("printf %c %s %llx %s %d\n", type, hex(format).c_str(), static_cast<unsigned long long>(argument),
           hex(out).c_str(), result);
}

void printfCases(TestRandom& random) {
    // Large enough for the longest result, the largest double under "%.60f" with its 309 digits
    // before the point, so no record is truncated.
    char out[1500];
    static const char* const integerFormats[] = {
        "%d",  "%i",   "%5d",   "%-5d|",  "%05d",  "%+d", "% d",   "%.3d", "%.0d", "%8.3d", "%-+8.3d|", "%x",
        "%#x", "%#X",  "%08x",  "%#010x", "%o",    "%#o", "%#.0o", "%u",   "%hhd", "%hhu",  "%hd",      "%hu",
        "%c",  "%5c|", "%-3c|", "%%%d%%", "[%*d]", "%zu", "%zd",   "%td",  "%ld",  "%lu",
    };
    static const int32_t integerValues[] = {0,   1,     -1,    7,      -7,      42,         255,
                                            256, 65535, 65536, 100000, -100000, 2147483647, -2147483647 - 1};
    for (const char* format : integerFormats) {
        std::vector<int32_t> values(integerValues, integerValues + sizeof integerValues / sizeof integerValues[0]);
        for (int i = 0; i < 12; ++i) values.push_back(static_cast<int32_t>(random.next()));
        const bool star = strchr(format, '*') != nullptr;
        // A negative value under an unsigned long format depends on the width: -1 is 4294967295 in
        // 32 bits but 18446744073709551615 in 64.
        const bool unsignedLong = !strcmp(format, "%lu") || !strcmp(format, "%zu");
        for (int32_t v : values) {
            if ((unsignedLong || !strcmp(format, "%zd") || !strcmp(format, "%td")) && v < 0)
                continue;  // host widths differ
            const int n = star ? snprintf(out, sizeof out, format, 7, v) : snprintf(out, sizeof out, format, v);
            // Going through uint32_t stops sign extension, so -1 is recorded as ffffffff.
            printfRecord(star ? 'w' : 'i', format, static_cast<uint32_t>(v), out, n);
        }
    }
    static const char* const longFormats[] = {"%lld", "%llu", "%llx", "%#llo", "%+.20lld", "%-25lld|", "%025lld"};
    // The lowest value is written as a subtraction because 9223372036854775808 doesn't fit in a
    // long long literal.
    static const int64_t longValues[] = {
        0, 1, -1, 4294967296LL, -4294967296LL, 9223372036854775807LL, -9223372036854775807LL - 1};
    for (const char* format : longFormats) {
        std::vector<int64_t> values(longValues, longValues + sizeof longValues / sizeof longValues[0]);
        for (int i = 0; i < 12; ++i) values.push_back(static_cast<int64_t>(random.next()));
        for (int64_t v : values) {
            const int n = snprintf(out, sizeof out, format, v);
            printfRecord('q', format, static_cast<uint64_t>(v), out, n);
        }
    }
    static const char* const stringFormats[] = {"%s", "[%10s]", "[%-10s]", "%.2s", "%.0s|", "%5.1s|"};
    // The last text has bytes above 127, which are negative where char is signed. Width and
    // precision count bytes.
    static const char* const strings[] = {"", "a", "garage", "C:\\STUNTS\\CARS", "\xE9t\xE9"};
    for (const char* format : stringFormats)
        for (const char* s : strings) {
            const int n = snprintf(out, sizeof out, format, s);
            printf("printf s %s %s %s %d\n", hex(format).c_str(), hex(s).c_str(), hex(out).c_str(), n);
        }
    // The C standard leaves the text of %p to the implementation. The values include the null
    // pointer, which glibc prints as "(nil)".
    static const char* const pointerFormats[] = {"%p", "[%20p]", "[%-14p]"};
    for (const char* format : pointerFormats)
        for (uint32_t p : {0u, 1u, 0xB8000u, 0xFFFFFFFFu}) {
            const int n = snprintf(out, sizeof out, format, reinterpret_cast<void*>(static_cast<uintptr_t>(p)));
            printfRecord('p', format, p, out, n);
        }
    static const char* const doubleFormats[] = {
        "%f",      "%.0f",    "%#.0f", "%.1f",  "%.2f",   "%.3f",  "%10.3f", "%-10.2f|", "%+f",  "% f",
        "%010.2f", "%.30f",   "%.60f", "%F",    "%e",     "%.0e",  "%#.0e",  "%.3e",     "%E",   "%-14.4e|",
        "%+.10e",  "%012.3e", "%.20e", "%g",    "%#g",    "%G",    "%.0g",   "%.1g",     "%.3g", "%.10g",
        "%.17g",   "%#.17g",  "%+.3g", "%12g|", "%-12G|", "%.40g", "%5.1f",
    };
    // Exact ties go to the even digit: "%.0f" gives 2 for both 1.5 and 2.5. 0.15 only looks like a
    // tie: its double lies just below, so "%.1f" gives 0.1. 9.5, 999.5 and 9.999999999 carry into
    // a new leading digit, and 1e-5 and 1e-4 lie on either side of the point where %g changes
    // notation.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.125,
                                  0.375,
                                  1e22,
                                  1e23,
                                  9.5,
                                  99.5,
                                  999.5,
                                  0.05,
                                  0.15,
                                  0.25,
                                  0.35,
                                  1e-5,
                                  1e-4,
                                  123456.0,
                                  1234567.0,
                                  1e100,
                                  1e-100,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  3.14159265358979,
                                  0.0009999999,
                                  9.999999999,
                                  99999.95,
                                  0.999999999999,
                                  __builtin_inf(),
                                  -__builtin_inf(),
                                  __builtin_nan(""),
                                  -__builtin_nan("")};
    // Eighths from -1250 to 1250 are exact in binary, so many are true ties at two decimals or
    // fewer. The hundredths that follow mostly aren't exact.
    for (int i = 0; i < 40; ++i)
        values.push_back(static_cast<double>(static_cast<int>(random.below(20001)) - 10000) / 8.0);
    for (int i = 0; i < 40; ++i)
        values.push_back(static_cast<double>(static_cast<int>(random.below(200001)) - 100000) / 100.0);
    for (int i = 0; i < 300; ++i) values.push_back(randomFinite(random));
    for (int i = 0; i < 100; ++i) {  // integers times powers of two: exact in binary, long in decimal
        // Builds a power of two directly from its exponent field, 2^-60 to 2^59. The other factor
        // has at most 30 bits, so the product is exact.
        const uint64_t power = static_cast<uint64_t>(1023 + static_cast<int>(random.below(120)) - 60) << 52;
        values.push_back(static_cast<double>(random.below(1u << 30)) * fromBits(power));
    }
    for (const char* format : doubleFormats)
        for (double v : values) {
            const int n = snprintf(out, sizeof out, format, v);
            printfRecord('d', format, bitsOf(v), out, n);
        }
}

void mathCases(TestRandom& random) {
    using Function = double (*)(double);
    // C++ may overload sin and the others for several types. The function member's type selects
    // the double version.
    struct Named {
        const char* name;
        Function function;
    };
    const Named functions[] = {{"sin", sin},   {"cos", cos},     {"sqrt", sqrt},   {"floor", floor},
                               {"ceil", ceil}, {"trunc", trunc}, {"round", round}, {"nearbyint", nearbyint},
                               {"rint", rint}, {"fabs", fabs}};
    // 0.49999999999999994 catches a round done as floor(x + 0.5), where the sum rounds up to 1.
    // 4503599627370495.5 is the largest double with a fraction, as from 2^52 on every double is an
    // integer. The signed zeros check that the sign survives.
    std::vector<double> inputs = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  -1.5,
                                  2.5,
                                  -2.5,
                                  0.49999999999999994,
                                  4503599627370495.5,
                                  4503599627370496.0,
                                  -4503599627370495.5,
                                  1e300,
                                  -1e300,
                                  5e-324,
                                  -5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  __builtin_inf(),
                                  -__builtin_inf(),
                                  __builtin_nan(""),
                                  3.141592653589793,
                                  1.5707963267948966,
                                  6.283185307179586,
                                  1e22,
                                  1e-8,
                                  0.7853981633974483};
    // The top 53 bits divided by 2^53 give a fraction in [0, 1) without rounding, spread here over
    // -2π to 2π and in the next loop over -10000 to 10000.
    for (int i = 0; i < 6000; ++i)
        inputs.push_back((static_cast<double>(random.next() >> 11) / 9007199254740992.0 - 0.5) * 4 * 3.141592653589793);
    for (int i = 0; i < 3000; ++i)
        inputs.push_back((static_cast<double>(random.next() >> 11) / 9007199254740992.0 - 0.5) * 2e4);
    for (int i = 0; i < 3000; ++i) inputs.push_back(randomFinite(random));
    // Quarters from -500 to 500 include many exact halves, where round goes away from zero but
    // rint and nearbyint, in the default mode, go to even.
    for (int i = 0; i < 1000; ++i)
        inputs.push_back(static_cast<double>(static_cast<int>(random.below(4001)) - 2000) / 4.0);
    // Near multiples of π/2 either sine or cosine is almost zero, so an error in reducing the
    // argument shows up strongly in the result.
    for (int i = 0; i < 500; ++i) inputs.push_back(static_cast<double>(random.below(1000000)) * 1.5707963267948966);
    for (const Named& f : functions)
        for (double x : inputs) {
            const double y = f.function(x);
            printf("math %s %016llx %016llx\n", f.name, static_cast<unsigned long long>(bitsOf(x)),
                   static_cast<unsigned long long>(bitsOf(y)));
        }
}

void orderCases(TestRandom& random) {
    for (int i = 0; i < 2000; ++i) {
        std::string a, b;
        const int length = static_cast<int>(random.below(6));
        // Bytes run from 1 to 255. A zero would end the text early for strcmp, and values above
        // 127 show whether bytes are compared as unsigned.
        for (int j = 0; j < length; ++j) a += static_cast<char>(1 + random.below(255));
        b = a;
        // b starts as a copy, may gain a byte and may have one replaced, so pairs are equal,
        // differ only in length or differ in one early byte. Unrelated texts would nearly always
        // differ at the first byte.
        if (random.below(2)) b += static_cast<char>(1 + random.below(255));
        if (!b.empty() && random.below(2))
            b[random.below(static_cast<uint32_t>(b.size()))] = static_cast<char>(1 + random.below(255));
        // C defines only the sign of these results, so they are reduced to -1, 0 or 1 before
        // comparison.
        const int sign = [](int r) { return (r > 0) - (r < 0); }(strcmp(a.c_str(), b.c_str()));
        // 0 compares nothing and must give equality, while 6 can reach past the end of a, where
        // the terminator has to stop the comparison.
        const int n = static_cast<int>(random.below(7));
        const int signN = [](int r) {
            return (r > 0) - (r < 0);
        }(strncmp(a.c_str(), b.c_str(), static_cast<size_t>(n)));
        // memcmp doesn't stop at a terminator, so the count is held to the shorter text. With an
        // empty one it is 0 and the result is equality.
        const size_t common = a.size() < b.size() ? a.size() : b.size();
        const int signM = [](int r) { return (r > 0) - (r < 0); }(memcmp(a.data(), b.data(), common));
        printf("order strcmp %s %s %d\n", hex(a).c_str(), hex(b).c_str(), sign);
        printf("order strncmp%d %s %s %d\n", n, hex(a).c_str(), hex(b).c_str(), signN);
        printf("order memcmp %s %s %d\n", hex(a.substr(0, common)).c_str(), hex(b.substr(0, common)).c_str(), signM);
    }
}

void bucketCases(TestRandom& random) {
    for (int i = 0; i < 3000; ++i) {
        // Twice the load factor is a whole number (2, 1 or 5), so the records carry it exactly
        // without printing a float.
        const float load = i % 3 == 0 ? 1.0f : i % 3 == 1 ? 0.5f : 2.5f;
        std::__detail::_Prime_rehash_policy policy(load);
        // Beyond 10^9 only with load factors of 1 or less, where resize counts fit in 32 bits.
        const size_t n = i < 600    ? static_cast<size_t>(i)
                         : i < 2000 ? random.below(5000000)
                         : load > 1 ? random.below(1000000000)
                                    : static_cast<size_t>(random.next());
        // Called before the printf because it also updates _M_next_resize, and the order in which
        // arguments are evaluated isn't fixed.
        const size_t buckets = policy._M_next_bkt(n);
        printf("bucket next %x %zu %zu %zu\n", static_cast<unsigned>(load * 2), n, buckets, policy._M_next_resize);
        const size_t elements = random.below(100000), inserting = 1 + random.below(3);
        // Sets the threshold by hand to reach states on both sides of it. 0 is what a newly made
        // policy holds.
        policy._M_next_resize = i % 5 == 0 ? 0 : random.below(100000);
        // Saved first, as _M_need_rehash may replace it. The record needs the state both before
        // and after.
        const size_t before = policy._M_next_resize;
        const size_t currentBuckets = 1 + random.below(200000);
        const auto [rehash, count] = policy._M_need_rehash(currentBuckets, elements, inserting);
        printf("bucket rehash %x %zu %zu %zu %zu %d %zu %zu\n", static_cast<unsigned>(load * 2), currentBuckets,
               elements, inserting, before, rehash ? 1 : 0, count, policy._M_next_resize);
    }
}

}  // namespace

void emitCases() {
    // The fixed seed makes each run produce the same inputs. One generator passes through all the
    // groups in turn, so an added or removed draw in one changes the random inputs of those after
    // it.
    TestRandom random(2024);
    strtodCases(random);
    strtolCases(random);
    printfCases(random);
    mathCases(random);
    orderCases(random);
    bucketCases(random);
    // Comes last, so output cut short by a crash can be told from a full run.
    printf("end\n");
}
