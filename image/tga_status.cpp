// The outcome of the last TGA reader or writer call.
#include <string>

#include "image/tga.h"
#include "image/tga_format.h"

namespace {

struct TgaOutcome {
    std::uint16_t code = 0;
    std::string text;
};

TgaOutcome outcome;

}  // namespace

std::uint16_t tgaErrorCode() { return outcome.code; }

const std::string& tgaErrorText() { return outcome.text; }

void tga::setOutcome(std::uint16_t code, std::string_view text) {
    outcome.code = code;
    outcome.text.assign(text);
}
