// Today's local date in the form the program shows and stores.
#include <cstdio>

#include "platform/platform.h"
#include "platform/win32/win32_api.h"

std::string localDate() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%02u-%02u-%04u", static_cast<unsigned>(now.wMonth),
                  static_cast<unsigned>(now.wDay), static_cast<unsigned>(now.wYear));
    return text;
}
