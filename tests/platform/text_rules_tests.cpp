// The shared byte-string rules: case folding of A-Z only, trimming of blanks
// only, the number reading and rounding halves to even.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/common/text_rules.h"

namespace {

// Runs tables of short texts and numbers through the shared rules and compares each result with a
// value written out by hand, or, for case folding, worked out byte by byte. The functions are
// called directly and nothing is carried from one test to the next. The last test covers the ends
// of the long long range, where a plain conversion would overflow.
TEST(TextRules, CaseFoldingChangesOnlyAsciiLetters) {
    std::string every;
    for (int byte = 1; byte < 256; ++byte) every += static_cast<char>(byte);
    const std::string lower = lowerCase(every), upper = upperCase(every);
    ASSERT_EQ(lower.size(), every.size());
    for (std::size_t i = 0; i < every.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(every[i]);
        const bool isUpper = c >= 'A' && c <= 'Z', isLower = c >= 'a' && c <= 'z';
        EXPECT_EQ(static_cast<unsigned char>(lower[i]), isUpper ? c + 32 : c) << int(c);
        EXPECT_EQ(static_cast<unsigned char>(upper[i]), isLower ? c - 32 : c) << int(c);
    }
    // Bytes of code page 437 that look like letters (0x80 C-cedilla, 0x87 c-cedilla) stay apart.
    EXPECT_FALSE(equalsIgnoringCase("\x80", "\x87"));
    EXPECT_TRUE(equalsIgnoringCase("CAR-ab.RES", "car-AB.res"));
    EXPECT_FALSE(equalsIgnoringCase("car", "cars"));
    EXPECT_FALSE(equalsIgnoringCase("[", "{")) << "no folding outside the letters";
    EXPECT_EQ(lowerCase(std::string("A\0B", 3)), std::string("a\0b", 3));
}

TEST(TextRules, TrimmingRemovesOnlyBlanks) {
    // Only the space counts as a blank. Trimming stops at the first other byte, so " \t x" loses
    // one space and keeps the tab and the space behind it.
    const std::pair<const char*, const char*> cases[] = {
        {"  ab c  ", "ab c"}, {"\tab\t", "\tab\t"}, {"   ", ""}, {"", ""}, {" \t x", "\t x"}, {"x\r ", "x\r"},
    };
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(trimBlanks(text), trimmed) << '"' << text << '"';
}

TEST(TextRules, WholeNumbers) {
    // Leading spaces and a sign are accepted, then digits up to the first byte that does not fit
    // the base: "&B102" reads binary 10 and gives 2, and "3e2" gives 3. Text with no digit in that
    // place gives 0, as do "- 5" and a leading tab.
    const std::pair<const char*, long long> cases[] = {
        {"42", 42},   {"  -17x", -17}, {"+8", 8},    {"007", 7},  {"&H1F", 31}, {"&hff", 255}, {"&O17", 15},
        {"&B101", 5}, {"  &H10 ", 16}, {"&", 0},     {"&X12", 0}, {"abc", 0},   {"", 0},       {"- 5", 0},
        {"\t5", 0},   {"12.9", 12},    {"&B102", 2}, {"&O8", 0},  {"3e2", 3},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(readWholeNumber(text), value) << '"' << text << '"';
}

TEST(TextRules, RealNumbers) {
    // D marks an exponent just as E does, so "2D1" is 2 * 10 = 20. An exponent without digits is
    // dropped: "1e" and "1E+" both give 1.
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5}, {" -0.25", -0.25}, {"1.5E2", 150.0}, {"2D1", 20.0}, {"2.5d-1", 0.25},
        {".5", 0.5},  {"7.", 7.0},       {"&H10", 16.0},   {"x1", 0.0},   {"1e", 1.0},
        {"1E+", 1.0}, {"+3e1x", 30.0},   {".", 0.0},       {"", 0.0},     {"-.5e1", -5.0},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(readRealNumber(text), value) << '"' << text << '"';
}

TEST(TextRules, RoundingTakesHalvesToTheEvenNeighbour) {
    // The halves go both ways, 2.5 down to 2 and 3.5 up to 4, which neither rounding up nor
    // rounding away from zero would give.
    const std::pair<double, long long> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {7.0, 7},
    };
    for (const auto& [value, rounded] : cases) EXPECT_EQ(roundToInt(value), rounded) << value;
}

}  // namespace

TEST(TextRules, ExtremeNumbersStayDefined) {
    // The smallest value has a magnitude one larger than the greatest, so it cannot be read as a
    // positive long long and then negated.
    EXPECT_EQ(readWholeNumber("-9223372036854775808"), std::numeric_limits<long long>::min());
    EXPECT_EQ(readWholeNumber("9223372036854775807"), std::numeric_limits<long long>::max());
    // Beyond the range a number saturates instead of wrapping, so a value out
    // of range stays out of range (2^64 must not come out as 0).
    constexpr long long most = std::numeric_limits<long long>::max(), least = std::numeric_limits<long long>::min();
    // Prefixed numbers saturate too: sixteen F digits give the greatest value, not -1. The last
    // row shows that the value decides and not the number of digits, as leading zeros do not count
    // as overflow.
    const std::pair<const char*, long long> beyond[] = {
        {"18446744073709551616", most},
        {"18446744073709551617", most},
        {"9223372036854775808", most},
        {"99999999999999999999999999", most},
        {"-9223372036854775809", least},
        {"-18446744073709551616", least},
        {"-99999999999999999999999999x", least},
        {"&HFFFFFFFFFFFFFFFF", most},
        {"&H10000000000000000", most},
        {"&O7777777777777777777777", most},
        {"&B1111111111111111111111111111111111111111111111111111111111111111", most},
        {"000000000000000000000000042", 42},
    };
    for (const auto& [text, value] : beyond) EXPECT_EQ(readWholeNumber(text), value) << '"' << text << '"';
    // Converting a double outside the range, or a NaN, to an integer is undefined in C++, so these
    // inputs need results of their own: the nearer end of the range, and 0 for NaN.
    EXPECT_EQ(roundToInt(1e300), std::numeric_limits<long long>::max());
    EXPECT_EQ(roundToInt(-1e300), std::numeric_limits<long long>::min());
    EXPECT_EQ(roundToInt(std::nan("")), 0);
}
