// The part of GoogleTest's interface that the platform tests use, for the DOS
// test program: GoogleTest itself needs iostreams, exceptions, threads and a
// file system layer that the DOS runtime does not have. TEST and TEST_F
// register cases; EXPECT_* record a failure and go on, ASSERT_* also leave
// the case; both take further text with <<.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ios>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace testing {

// A fixture derives from this class and may override SetUp and TearDown; the TEST macros derive
// once more and supply TestBody, so a case reaches the members of its fixture directly.
class Test {
public:
    // Cases are created with new and handed out as Test pointers, so deleting one through the base
    // needs a virtual destructor.
    virtual ~Test() = default;
    virtual void SetUp() {}
    virtual void TearDown() {}
    virtual void TestBody() = 0;
};

namespace internal {

std::string quoted(std::string_view text);

template <typename T>
std::string describe(const T& value);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsPair : std::false_type {};
template <typename A, typename B>
struct IsPair<std::pair<A, B>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A readable form of a value for failure messages.
template <typename T>
std::string describe(const T& value) {
    using Plain = std::remove_cv_t<std::remove_reference_t<T>>;
    // The order of the branches matters. bool and the character types are integral as well, so
    // they must come before the integral branch, or true would print as 1. Text must come before
    // pointers, or a const char* would print as an address.
    if constexpr (std::is_same_v<Plain, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<Plain, std::nullptr_t>) {
        return "nullptr";
    } else if constexpr (std::is_same_v<Plain, char> || std::is_same_v<Plain, signed char> ||
                         std::is_same_v<Plain, unsigned char>) {
        // The number comes first and the quoted character after it, so that an unprintable
        // character can still be told: for 'A' the text starts with 65.
        return std::to_string(static_cast<int>(value)) + " " +
               quoted(std::string_view(reinterpret_cast<const char*>(&value), 1));
    } else if constexpr (std::is_enum_v<Plain>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<Plain>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<Plain>) {
        char text[40];
        // 17 significant digits tell any two different doubles apart, so two unequal values do not
        // print alike.
        std::snprintf(text, sizeof text, "%.17g", static_cast<double>(value));
        return text;
    } else if constexpr (std::is_convertible_v<const Plain&, std::string_view>) {
        return quoted(std::string_view(value));
    } else if constexpr (std::is_pointer_v<Plain>) {
        char text[24];
        std::snprintf(text, sizeof text, "%p", static_cast<const void*>(value));
        return text;
    } else if constexpr (IsVector<Plain>::value) {
        std::string text = "{";
        for (std::size_t n = 0; n < value.size(); ++n) text += (n ? ", " : "") + describe(value[n]);
        return text + "}";
    } else if constexpr (IsPair<Plain>::value) {
        return "(" + describe(value.first) + ", " + describe(value.second) + ")";
    } else if constexpr (IsOptional<Plain>::value) {
        return value ? describe(*value) : std::string("nullopt");
    } else {
        // A type without a readable form still compiles in a check; it needs the comparison
        // operator and nothing else.
        return "<value>";
    }
}

// The outcome of one check: its failure text, empty when it held.
struct Outcome {
    // An empty text is the sign of success, so a failed check must always put something here, as
    // compare does with "expected ".
    std::string failure;
    explicit operator bool() const { return failure.empty(); }
};

// Each side is evaluated once, as GoogleTest does.
template <typename Operation, typename A, typename B>
Outcome compare(Operation operation, const char* operationText, const char* aText, const char* bText, const A& a,
                const B& b) {
    // The values are turned into text after a failure only, so a passing check costs just the
    // comparison. With n equal to 2, EXPECT_EQ(n, 3) gives "expected n == 3, got 2 and 3".
    if (operation(a, b)) return {};
    const char* operation_ = operationText;
    return {std::string("expected ") + aText + " " + operation_ + " " + bText + ", got " + describe(a) + " and " +
            describe(b)};
}

Outcome checkBool(bool value, bool wanted, const char* text);
Outcome nearlyEqual(double a, double b, const char* aText, const char* bText);

// Records the failure with the text that follows the check.
struct Reporter {
    // GTEST_SHIM_CHECK fills these fields by position, so their order must match the braces in the
    // macro.
    const char* file;
    int line;
    Outcome outcome;
    bool fatal;
    // Assignment binds more loosely than <<, so all the text after a check is gathered in the
    // Message before this operator runs. It returns void, which lets the ASSERT macros put
    // "return" in front of the whole expression inside a void function.
    void operator=(const class MessageTail& tail) const;
};

}  // namespace internal

class Message {
public:
    template <typename T>
    Message& operator<<(const T& value) {
        // Text goes in as it is, without the quotes that describe would add.
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            text += std::string(std::string_view(value));
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            char digits[24];
            // A char goes this way too and appears as its number. The value is widened first, so
            // -1 in hexadecimal comes out as 16 digits f.
            std::snprintf(digits, sizeof digits, hexadecimal ? "%llx" : "%lld", static_cast<long long>(value));
            text += digits;
        } else {
            text += internal::describe(value);
        }
        return *this;
    }
    // std::hex and std::dec, which the shared tests put before numbers.
    Message& operator<<(std::ios_base& (*manipulator)(std::ios_base&)) {
        // The manipulators are recognised by their address. The setting holds for all later
        // numbers of this message until the other one is given, and any other manipulator is
        // ignored.
        if (manipulator == static_cast<std::ios_base& (*)(std::ios_base&)>(std::hex)) hexadecimal = true;
        if (manipulator == static_cast<std::ios_base& (*)(std::ios_base&)>(std::dec)) hexadecimal = false;
        return *this;
    }
    std::string text;
    bool hexadecimal = false;
};

namespace internal {

class MessageTail {
public:
    // The conversion is implicit on purpose of the macro: the Message after the equals sign
    // becomes the MessageTail that Reporter's operator takes.
    MessageTail(const Message& message) : text(message.text) {}  // NOLINT: taken from any Message
    std::string text;
};

using Factory = Test* (*)();
// The test macros define a static object of this type for each case, so its constructor runs
// during static initialisation and no list of cases has to be kept by hand.
struct Registration {
    Registration(const char* suite, const char* name, Factory factory);
};

// True when the running case has had a fatal failure (ASSERT_* in SetUp).
bool fatalFailureSeen();

}  // namespace internal

}  // namespace testing

// The switch makes the check one statement whose inner if already has its else, so an else written
// after the check in an unbraced if belongs to the outer one. When the check holds, the empty
// branch is taken and the text after << is not evaluated. "leave" is either nothing or "return".
#define GTEST_SHIM_CHECK(outcome, fatal, leave)                            \
    switch (0)                                                             \
    case 0:                                                                \
    default:                                                               \
        if (const ::testing::internal::Outcome gtestOutcome = (outcome)) { \
        } else leave ::testing::internal::Reporter{__FILE__, __LINE__, gtestOutcome, fatal} = ::testing::Message()

// The operator is passed as a token, so it serves both as the comparison inside the lambda and,
// through #op, as text for the message. The operands become function arguments and are evaluated
// once.
#define GTEST_SHIM_COMPARE(a, b, op, fatal, leave)                                                         \
    GTEST_SHIM_CHECK(::testing::internal::compare([](const auto& x,                                        \
                                                     const auto& y) { return static_cast<bool>(x op y); }, \
                                                  #op, #a, #b, (a), (b)),                                  \
                     fatal, leave)

// The preprocessor splits arguments at commas outside parentheses, so a braced list such as
// std::vector<int>{1, 2} needs parentheses around it.
#define EXPECT_EQ(a, b) GTEST_SHIM_COMPARE(a, b, ==, false, )
#define EXPECT_NE(a, b) GTEST_SHIM_COMPARE(a, b, !=, false, )
#define EXPECT_LT(a, b) GTEST_SHIM_COMPARE(a, b, <, false, )
#define EXPECT_LE(a, b) GTEST_SHIM_COMPARE(a, b, <=, false, )
#define EXPECT_GT(a, b) GTEST_SHIM_COMPARE(a, b, >, false, )
#define EXPECT_GE(a, b) GTEST_SHIM_COMPARE(a, b, >=, false, )
// The "return" carries no value, so the ASSERT macros fit only in functions that return void.
// Inside a helper or lambda they leave just that function, and the case goes on.
#define ASSERT_EQ(a, b) GTEST_SHIM_COMPARE(a, b, ==, true, return )
#define ASSERT_NE(a, b) GTEST_SHIM_COMPARE(a, b, !=, true, return )
#define ASSERT_LT(a, b) GTEST_SHIM_COMPARE(a, b, <, true, return )
#define ASSERT_LE(a, b) GTEST_SHIM_COMPARE(a, b, <=, true, return )
#define ASSERT_GT(a, b) GTEST_SHIM_COMPARE(a, b, >, true, return )
#define ASSERT_GE(a, b) GTEST_SHIM_COMPARE(a, b, >=, true, return )
#define EXPECT_TRUE(c) GTEST_SHIM_CHECK(::testing::internal::checkBool(static_cast<bool>(c), true, #c), false, )
#define EXPECT_FALSE(c) GTEST_SHIM_CHECK(::testing::internal::checkBool(static_cast<bool>(c), false, #c), false, )
#define ASSERT_TRUE(c) GTEST_SHIM_CHECK(::testing::internal::checkBool(static_cast<bool>(c), true, #c), true, return )
#define ASSERT_FALSE(c) GTEST_SHIM_CHECK(::testing::internal::checkBool(static_cast<bool>(c), false, #c), true, return )
#define EXPECT_DOUBLE_EQ(a, b) GTEST_SHIM_CHECK(::testing::internal::nearlyEqual((a), (b), #a, #b), false, )
// The views make this compare characters; two const char* given to EXPECT_EQ would be compared by
// address.
#define EXPECT_STREQ(a, b) EXPECT_EQ(std::string_view(a), std::string_view(b))

// The macro ends with the head of TestBody, so the braces after TEST(...) become its body. Class
// and object names are joined from suite and name, so a pair may occur once in a source file.
#define GTEST_SHIM_TEST(suite, name, base)                                                                             \
    class suite##_##name##_Test : public base {                                                                        \
    public:                                                                                                            \
        void TestBody() override;                                                                                      \
    };                                                                                                                 \
    static const ::testing::internal::Registration suite##_##name##_registration(#suite, #name,                        \
                                                                                 []() -> ::testing::Test* {            \
                                                                                     return new suite##_##name##_Test; \
                                                                                 });                                   \
    void suite##_##name##_Test::TestBody()

#define TEST(suite, name) GTEST_SHIM_TEST(suite, name, ::testing::Test)
// The fixture serves both as the suite name and as the base class, so its name must be a plain
// identifier without a namespace prefix.
#define TEST_F(fixture, name) GTEST_SHIM_TEST(fixture, name, fixture)
