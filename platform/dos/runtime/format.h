// The printf engine behind snprintf, vsnprintf and the stream functions.
#pragma once

#include <stdarg.h>
#include <stddef.h>

using FormatWrite = void (*)(void* context, const char* text, size_t length);

// Formats as printf: flags - + space # 0, width and precision (also *), the
// lengths hh h l ll j z t L and the conversions d i u o x X c s p e E f F g G %.
// %a, %n and wide characters are not offered; such a conversion is copied as
// written. long double arguments are formatted at double precision.
// Returns the characters produced, -1 (errno EOVERFLOW) past INT_MAX.
int formatTo(FormatWrite write, void* context, const char* format, va_list arguments);
