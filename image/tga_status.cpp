// The outcome of the last TGA reader or writer call.
#include <string>

#include "image/tga.h"
#include "image/tga_format.h"
#include "platform/platform.h"

namespace {

// Keeps one outcome for the whole program, which setOutcome overwrites, the two getters read and a
// registered state reset clears.
struct TgaOutcome {
    std::uint16_t code = 0;
    std::string text;
};

// Built on first use, so calls during static initialisation also find a constructed object.
TgaOutcome& tgaOutcome() {
    static TgaOutcome outcome;
    return outcome;
}

const bool tgaOutcomeResets = addStateReset([] { tgaOutcome() = TgaOutcome{}; });

}  // namespace

std::uint16_t tgaErrorCode() { return tgaOutcome().code; }

const std::string& tgaErrorText() { return tgaOutcome().text; }

void tga::setOutcome(std::uint16_t code, std::string_view text) {
    (void)tgaOutcomeResets;
    TgaOutcome& outcome = tgaOutcome();
    outcome.code = code;
    outcome.text.assign(text);
}
