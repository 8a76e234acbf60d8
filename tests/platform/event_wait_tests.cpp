// The backends' shared wait loop, on the headless clock with a stand-in for
// the backend's event wait.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/event_wait.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

std::vector<int> waits;  // what each call of the stand-in was given
int doneAfter = -1;      // done() holds after this many calls; -1 never

void standInWait(int ms) {
    waits.push_back(ms);
    headlessAdvanceClock(ms / 1000.0);
}

bool done() { return doneAfter >= 0 && static_cast<int>(waits.size()) >= doneAfter; }

}  // namespace

TEST(EventWait, BlocksInStepsUntilDoneOrTheTimeIsUp) {
    const struct {
        int ms, doneAfter;
        std::vector<int> waits;
    } cases[] = {
        {250, -1, {100, 100, 50}},  // at most the longest step at a time
        {1, -1, {1}},
        {0, -1, {}},
        {-5, -1, {}},
        {250, 0, {}},  // done before any wait
        {250, 2, {100, 100}},
    };
    for (const auto& c : cases) {
        headlessReset();
        waits.clear();
        doneAfter = c.doneAfter;
        waitUntil(c.ms, done, standInWait);
        EXPECT_EQ(waits, c.waits) << c.ms << " ms, done after " << c.doneAfter;
    }
}
