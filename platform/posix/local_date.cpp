// Today's local date in the form the program shows and stores.
#include <ctime>

#include "platform/platform.h"

std::string localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (!localtime_r(&now, &parts)) return "";
    char text[32];
    if (std::strftime(text, sizeof text, "%m-%d-%Y", &parts) == 0) return "";
    return text;
}
