// The printf engine. Floating-point numbers are printed from their exact
// decimal expansion (every double has a finite one), rounded to nearest with
// ties to even as glibc does, so the digits agree with glibc's for every value.
#include "platform/dos/runtime/format.h"

#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include "platform/dos/runtime/big_number.h"
#include "platform/dos/runtime/double_bits.h"

namespace {

// Every byte of output passes through put(), so `total` is what formatTo returns in the end.
// `write` reports nothing back, so a sink that runs out of room has to deal with that itself while
// the count goes on growing.
struct Output {
    FormatWrite write;
    void* context;
    size_t total = 0;

    void put(const char* text, size_t length) {
        if (length) write(context, text, length);
        total += length;
    }
    void put(char c) { put(&c, 1); }
    void repeat(char c, int count) {
        // Padding goes out 32 bytes at a time: 70 spaces take three writes (32, 32, 6). A count of
        // zero or less writes nothing, so callers need not test for it.
        char block[32];
        memset(block, c, sizeof block);
        for (; count > 0; count -= 32) put(block, count < 32 ? static_cast<size_t>(count) : 32);
    }
};

// One conversion of a format string: its flags, width, precision and length.
struct Directive {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    int width = 0;
    // This must stay distinct from 0: `%d` of 0 prints "0" while `%.0d` prints nothing, and for
    // floating point none means 6 digits while 0 means no fraction.
    int precision = -1;  // none
    char length = 0;     // 'H' hh, 'h', 'l', 'q' ll, 'j', 'z', 't', 'L'
    char conversion = 0;
};

// A field: sign and prefix, then zeros, then the body, padded to the width.
void emitField(Output& out, const Directive& directive, const char* prefix, int zeros, const char* body,
               int bodyLength) {
    const int prefixLength = static_cast<int>(strlen(prefix));
    const int length = prefixLength + zeros + bodyLength;
    // Only spaces are added here, and the zero flag is not looked at; a caller that wants zeros up
    // to the width puts them in `zeros` first. A field longer than the width is not cut.
    const int padding = directive.width > length ? directive.width - length : 0;
    if (!directive.left) out.repeat(' ', padding);
    out.put(prefix, static_cast<size_t>(prefixLength));
    out.repeat('0', zeros);
    out.put(body, static_cast<size_t>(bodyLength));
    if (directive.left) out.repeat(' ', padding);
}

// Takes the magnitude and the sign separately. The steps depend on their order: the digit count
// decides the precision's zeros, and the prefix must be settled before the zero flag fills what is
// left of the width. `%+06d` of 42 has 2 digits and a prefix of 1, so 3 zeros give "+00042".
void formatInteger(Output& out, const Directive& directive, unsigned long long value, bool negative) {
    const char conversion = directive.conversion;
    const unsigned base = conversion == 'o'                                               ? 8
                          : (conversion == 'x' || conversion == 'X' || conversion == 'p') ? 16
                                                                                          : 10;
    const char* digitSet = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // The longest case is a 64-bit value in octal, 22 digits.
    char digits[24];
    int count = 0;
    // Digits come lowest first, so the buffer fills from its end backwards. A value of 0 yields
    // none, and the lines below decide whether a 0 appears.
    for (unsigned long long v = value; v; v /= base) digits[sizeof digits - 1 - count++] = digitSet[v % base];
    const char* body = digits + sizeof digits - count;
    int zeros = directive.precision > count ? directive.precision - count : 0;
    if (directive.precision < 0 && count == 0) zeros = 1;  // a plain 0; precision 0 prints nothing for it
    const char* prefix = negative ? "-" : directive.plus ? "+" : directive.space ? " " : "";
    if (conversion == 'u' || conversion == 'o' || conversion == 'x' || conversion == 'X') prefix = "";
    // '#' promises octal a leading 0 but adds no second one: `%#o` of 8 gives "010", and so does
    // `%#.3o`, where the precision already supplied it.
    if (directive.alternate && conversion == 'o' && zeros == 0 && (count == 0 || body[0] != '0')) zeros = 1;
    if ((directive.alternate || conversion == 'p') && value && (conversion == 'x' || conversion == 'p')) prefix = "0x";
    if (directive.alternate && value && conversion == 'X') prefix = "0X";
    // A '-' flag or an explicit precision cancels the zero flag. The zeros land after the prefix:
    // `%#06x` of 255 gives "0x00ff".
    if (directive.zero && !directive.left && directive.precision < 0) {
        const int length = static_cast<int>(strlen(prefix)) + zeros + count;
        if (directive.width > length) zeros += directive.width - length;
    }
    emitField(out, directive, prefix, zeros, body, count);
}

// The exact decimal expansion of a finite double's magnitude: 0.digits x 10^point.
struct Decimal {
    // No double has more than 767 significant digits, so the limit in append() drops nothing.
    char digits[800];
    int count = 0;
    int point = 0;

    void append(char d) {
        if (count == 0 && d == '0') {
            // For 0.03125 the first fraction digit is 0, so point falls to -1 and the digits 3125
            // read as 0.3125 x 10^-1.
            --point;  // a leading zero after the point
            return;
        }
        if (count < static_cast<int>(sizeof digits)) digits[count++] = d;
    }
};

// The padding to `width` matters inside a number, where a chunk of 5 stands for 000000005. A chunk
// is below 10^9, so nine digits always hold it.
void appendChunk(Decimal& d, uint32_t chunk, int width) {
    char text[10];
    for (int i = width - 1; i >= 0; --i, chunk /= 10) text[i] = static_cast<char>('0' + chunk % 10);
    for (int i = 0; i < width; ++i) d.append(text[i]);
}

// Splits the value at its binary point into two big integers. Dividing the whole part by 10^9
// yields its digits from the low end; multiplying the fraction by 10^9 pushes its next nine digits
// above the binary point. The second loop ends because each step removes nine factors of two from
// the denominator. Zero returns with no digits.
Decimal exactDecimal(uint64_t bits) {
    Decimal d;
    const int field = static_cast<int>(bits >> 52 & 0x7FF);
    // Normal numbers carry an implied top bit; subnormal ones (field 0) do not, and share the
    // exponent of field 1.
    const uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (field ? 1ull << 52 : 0);
    if (!mantissa) return d;
    // 1075 is the exponent bias 1023 plus the 52 mantissa bits, making the value mantissa x 2^e2.
    // For 1.0 that is 2^52 x 2^-52.
    const int e2 = (field ? field : 1) - 1075;
    // Shifting a 64-bit value by 64 or more is undefined, hence the tests. The mantissa is below
    // 2^53, so at such distances the whole part is 0 and all of it is fraction.
    BigNumber whole(e2 >= 0 ? mantissa : (-e2 < 64 ? mantissa >> -e2 : 0));
    whole.shiftLeft(e2 > 0 ? e2 : 0);
    const int fractionBits = e2 < 0 ? -e2 : 0;
    BigNumber fraction(fractionBits == 0 ? 0 : fractionBits < 64 ? mantissa & ((1ull << fractionBits) - 1) : mantissa);
    // The whole part in chunks of nine digits, most significant first.
    uint32_t chunks[40];
    int chunkCount = 0;
    while (!whole.isZero()) chunks[chunkCount++] = whole.divide(1000000000);
    for (int i = chunkCount - 1; i >= 0; --i) {
        // The top chunk is written without padding, since append() would take a leading zero for
        // one after the point and lower `point`.
        if (i == chunkCount - 1) {
            int width = 1;
            for (uint32_t c = chunks[i]; c >= 10; c /= 10) ++width;
            appendChunk(d, chunks[i], width);
        } else {
            appendChunk(d, chunks[i], 9);
        }
    }
    // Set before the fraction is added, because its leading zeros may still lower it. For 12.5 it
    // is 2, and the digits end up as 125.
    d.point = d.count;
    while (!fraction.isZero()) {
        fraction.multiplyAdd(1000000000);
        appendChunk(d, fraction.splitAt(fractionBits), 9);
    }
    while (d.count && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

// Keeps `keep` significant digits (none or fewer than none for a value that
// rounds to 0 or to one unit of the next digit up), to nearest, ties to even.
void roundTo(Decimal& d, int keep) {
    if (keep >= d.count) return;
    // The value is then below a tenth of the last place shown, so it rounds to 0: 0.009 under
    // `%.1f` has point -2 and keep -1.
    if (keep < 0) {
        d.count = 0;
        return;
    }
    bool up = d.digits[keep] > '5';
    // A 5 is a tie only if nothing but zeros follows. 2.5 under `%.0f` is one and stays at the
    // even 2; the double nearest 0.05 lies slightly above it, so `%.1f` gives 0.1. With keep 0 the
    // digit before counts as an even 0.
    if (d.digits[keep] == '5') {
        up = keep > 0 && (d.digits[keep - 1] - '0') % 2;
        for (int i = keep + 1; i < d.count && !up; ++i) up = d.digits[i] != '0';
    }
    d.count = keep;
    if (up) {
        int i = keep - 1;
        for (; i >= 0 && d.digits[i] == '9'; --i) d.count = i;  // trailing 9s become zeros, dropped
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // Every kept digit was a 9, or none was kept. 999.5 under `%.0f` has digits 9995 and
            // point 3; it becomes the single digit 1 with point 4, which is 1000.
            d.digits[0] = '1';
            d.count = 1;
            ++d.point;
        }
    }
    while (d.count && d.digits[d.count - 1] == '0') --d.count;
}

// Positions outside the stored digits read as 0, which lets the layouts run over the zeros before
// the first digit and after the last.
char digitAt(const Decimal& d, int index) { return index >= 0 && index < d.count ? d.digits[index] : '0'; }

// A formatted number: digits (and point), zeros past the expansion's last
// digit, then the exponent, if any.
struct FloatText {
    // The smallest double has the longest fraction, 1074 digits. Zeros beyond the expansion are
    // only counted in `zeros`, so a large precision takes no room here.
    char mantissa[1200];
    int mantissaLength = 0;
    int zeros = 0;
    char exponent[8];
    int exponentLength = 0;
};

// Fixed notation, `precision` digits after the point.
void layoutFixed(FloatText& t, const Decimal& d, int precision, bool point) {
    int n = 0;
    if (d.point <= 0 || d.count == 0) t.mantissa[n++] = '0';
    else
        for (int i = 0; i < d.point; ++i) t.mantissa[n++] = digitAt(d, i);
    if (point) t.mantissa[n++] = '.';
    // 0.03125 (count 4, point -1) has 5 such digits, so `%.8f` stores 5 and leaves 3 to `zeros`.
    // For 1000, kept as 1 with point 4, this is negative and none are stored.
    const int known = d.count - d.point;  // digits of the expansion after the point
    const int shown = precision < known ? precision : (known > 0 ? known : 0);
    for (int i = 0; i < shown; ++i) t.mantissa[n++] = digitAt(d, d.point + i);
    t.mantissaLength = n;
    t.zeros = precision - shown;
}

// Exponent notation, `precision` digits after the point.
void layoutExponent(FloatText& t, const Decimal& d, int precision, bool point, bool upper) {
    int n = 0;
    t.mantissa[n++] = digitAt(d, 0);
    if (point) t.mantissa[n++] = '.';
    const int shown = precision < d.count - 1 ? precision : (d.count > 1 ? d.count - 1 : 0);
    for (int i = 1; i <= shown; ++i) t.mantissa[n++] = digitAt(d, i);
    t.mantissaLength = n;
    t.zeros = precision - shown;
    // One digit stands before the point instead of none, so the exponent is one less than `point`:
    // 1500 is 0.15 x 10^4 and prints e+03.
    int exponent = d.count ? d.point - 1 : 0;
    n = 0;
    t.exponent[n++] = upper ? 'E' : 'e';
    t.exponent[n++] = exponent < 0 ? '-' : '+';
    if (exponent < 0) exponent = -exponent;
    char reversed[6];
    int m = 0;
    do reversed[m++] = static_cast<char>('0' + exponent % 10);
    while ((exponent /= 10) > 0);
    if (m < 2) reversed[m++] = '0';
    while (m) t.exponent[n++] = reversed[--m];
    t.exponentLength = n;
}

void formatFloat(Output& out, const Directive& directive, double value) {
    const uint64_t bits = bitsOf(value);
    // The sign is read from the bit, not by comparing with 0, so -0.0 keeps its minus.
    const char* prefix = bits >> 63 ? "-" : directive.plus ? "+" : directive.space ? " " : "";
    const char conversion = directive.conversion, lower = static_cast<char>(conversion | 0x20);
    const bool upper = conversion != lower;
    if ((bits >> 52 & 0x7FF) == 0x7FF) {
        const bool nan = bits & ((1ull << 52) - 1);
        Directive plain = directive;
        plain.zero = false;  // glibc pads infinities and NaNs with spaces only
        emitField(out, plain, prefix, 0, nan ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf"), 3);
        return;
    }
    const int precision = directive.precision < 0 ? 6 : directive.precision;
    Decimal d = exactDecimal(bits);
    FloatText t;
    if (lower == 'f') {
        roundTo(d, d.point + precision);
        layoutFixed(t, d, precision, precision > 0 || directive.alternate);
    } else if (lower == 'e') {
        roundTo(d, precision + 1);
        layoutExponent(t, d, precision, precision > 0 || directive.alternate, upper);
    } else {
        const int significant = precision == 0 ? 1 : precision;
        roundTo(d, significant);
        // Taken after rounding, which can raise it: 999999.5 under `%g` rounds to 1000000, whose
        // exponent 6 no longer fits 6 significant digits, so it prints as 1e+06.
        const int exponent = d.count ? d.point - 1 : 0;
        if (exponent < significant && exponent >= -4)
            layoutFixed(t, d, significant - 1 - exponent, significant - 1 - exponent > 0 || directive.alternate);
        else layoutExponent(t, d, significant - 1, significant > 1 || directive.alternate, upper);
        if (!directive.alternate) {
            // Without '#', the fraction's trailing zeros and a bare point go.
            t.zeros = 0;
            // Without a point the zeros belong to the whole part: 100000 must not shrink to 1.
            if (memchr(t.mantissa, '.', static_cast<size_t>(t.mantissaLength))) {
                while (t.mantissa[t.mantissaLength - 1] == '0') --t.mantissaLength;
                if (t.mantissa[t.mantissaLength - 1] == '.') --t.mantissaLength;
            }
        }
    }
    const int prefixLength = static_cast<int>(strlen(prefix));
    const int length = prefixLength + t.mantissaLength + t.zeros + t.exponentLength;
    const int padding = directive.width > length ? directive.width - length : 0;
    if (!directive.left && !directive.zero) out.repeat(' ', padding);
    out.put(prefix, static_cast<size_t>(prefixLength));
    // Zeros go between sign and digits: `%+08.2f` of 3.5 gives "+0003.50".
    if (!directive.left && directive.zero) out.repeat('0', padding);
    out.put(t.mantissa, static_cast<size_t>(t.mantissaLength));
    out.repeat('0', t.zeros);
    out.put(t.exponent, static_cast<size_t>(t.exponentLength));
    if (directive.left) out.repeat(' ', padding);
}

int readNumber(const char*& p) {
    int n = 0;
    // Stops growing before the multiplication could overflow; with a 32-bit int, anything from
    // 2147483640 up reads as INT_MAX. No digits at all gives 0, which is how "%.f" gets precision
    // 0.
    for (; *p >= '0' && *p <= '9'; ++p) n = n > (INT_MAX - 9) / 10 ? INT_MAX : n * 10 + (*p - '0');
    return n;
}

}  // namespace

int formatTo(FormatWrite write, void* context, const char* format, va_list arguments) {
    Output out{write, context};
    va_list args;
    // Arguments are drawn from a copy, so the caller's list does not move.
    va_copy(args, arguments);
    for (const char* p = format; *p;) {
        if (*p != '%') {
            const char* next = strchr(p, '%');
            const size_t length = next ? static_cast<size_t>(next - p) : strlen(p);
            out.put(p, length);
            p += length;
            continue;
        }
        const char* start = p++;
        Directive directive;
        for (;; ++p) {
            if (*p == '-') directive.left = true;
            else if (*p == '+') directive.plus = true;
            else if (*p == ' ') directive.space = true;
            else if (*p == '#') directive.alternate = true;
            else if (*p == '0') directive.zero = true;
            else break;
        }
        if (*p == '*') {
            ++p;
            directive.width = va_arg(args, int);
            // A negative width means '-' and its magnitude. INT_MIN has no positive counterpart in
            // int and becomes INT_MAX.
            if (directive.width < 0) {
                directive.left = true;
                directive.width = directive.width == INT_MIN ? INT_MAX : -directive.width;
            }
        } else {
            directive.width = readNumber(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                directive.precision = va_arg(args, int);
                if (directive.precision < 0) directive.precision = -1;
            } else {
                directive.precision = readNumber(p);
            }
        }
        if (*p == 'h') directive.length = *++p == 'h' ? (++p, 'H') : 'h';
        else if (*p == 'l') directive.length = *++p == 'l' ? (++p, 'q') : 'l';
        else if (*p == 'q' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'L') directive.length = *p++;
        directive.conversion = *p;
        // The format ended inside a directive; its text is copied as it stands, and there is
        // nothing left to read.
        if (!*p) {
            out.put(start, static_cast<size_t>(p - start));
            break;
        }
        ++p;
        switch (directive.conversion) {
            case 'd':
            case 'i': {
                long long v;
                switch (directive.length) {
                    // Arguments shorter than int arrive promoted, so they are fetched as int and
                    // then cut back to their own width.
                    case 'H': v = static_cast<signed char>(va_arg(args, int)); break;
                    case 'h': v = static_cast<short>(va_arg(args, int)); break;
                    case 'l': v = va_arg(args, long); break;
                    case 'q': v = va_arg(args, long long); break;
                    case 'j': v = va_arg(args, intmax_t); break;
                    case 'z': v = va_arg(args, ptrdiff_t); break;  // the signed type of size_t's width
                    case 't': v = va_arg(args, ptrdiff_t); break;
                    default: v = va_arg(args, int);
                }
                // Negating in unsigned arithmetic gives the right magnitude even for the lowest
                // long long, where -v would overflow.
                formatInteger(out, directive,
                              v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v),
                              v < 0);
                break;
            }
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                unsigned long long v;
                switch (directive.length) {
                    case 'H': v = static_cast<unsigned char>(va_arg(args, unsigned)); break;
                    case 'h': v = static_cast<unsigned short>(va_arg(args, unsigned)); break;
                    case 'l': v = va_arg(args, unsigned long); break;
                    case 'q': v = va_arg(args, unsigned long long); break;
                    case 'j': v = va_arg(args, uintmax_t); break;
                    case 'z': v = va_arg(args, size_t); break;
                    case 't': v = static_cast<size_t>(va_arg(args, ptrdiff_t)); break;
                    default: v = va_arg(args, unsigned);
                }
                formatInteger(out, directive, v, false);
                break;
            }
            case 'p': {
                const void* pointer = va_arg(args, void*);
                if (!pointer) {
                    Directive plain = directive;
                    plain.precision = -1;
                    emitField(out, plain, "", 0, "(nil)", 5);
                } else {
                    formatInteger(out, directive, reinterpret_cast<uintptr_t>(pointer), false);
                }
                break;
            }
            case 'c': {
                if (directive.length == 'l') goto unsupported;
                const char c = static_cast<char>(va_arg(args, int));
                emitField(out, directive, "", 0, &c, 1);
                break;
            }
            case 's': {
                if (directive.length == 'l') goto unsupported;
                const char* text = va_arg(args, const char*);
                if (!text) text = directive.precision < 0 || directive.precision >= 6 ? "(null)" : "";
                size_t length = 0;
                // The precision is tested before the byte is read, so text with a precision needs
                // no terminator within that length.
                while ((directive.precision < 0 || length < static_cast<size_t>(directive.precision)) && text[length])
                    ++length;
                emitField(out, directive, "", 0, text, static_cast<int>(length));
                break;
            }
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
                formatFloat(out, directive,
                            directive.length == 'L' ? static_cast<double>(va_arg(args, long double))
                                                    : va_arg(args, double));
                break;
            case '%': out.put('%'); break;
            default:
            unsupported:
                out.put(start, static_cast<size_t>(p - start));
        }
    }
    va_end(args);
    // Tested only at the end: by now the text has already gone to `write`, even when the result is
    // -1.
    if (out.total > INT_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<int>(out.total);
}
