// The resets of the modules' own state, run by the test backend's reset.
#include <vector>

#include "platform/common/backend.h"
#include "platform/platform.h"

namespace {

// Filled while the program starts, from the modules' own initializers.
std::vector<StateReset>& stateResets() {
    static std::vector<StateReset> resets;
    return resets;
}

}  // namespace

bool addStateReset(StateReset reset) {
    stateResets().push_back(reset);
    return true;
}

void runStateResets() {
    for (StateReset reset : stateResets()) reset();
}
