// The counted fault hooks: the k-th copy or write from now fails.
#include "platform/common/fault_counters.h"

#include "platform/platform.h"

namespace {

// Disarmed when zero.
struct FaultCounters {
    int copiesUntilFault = 0;
    int writesUntilFault = 0;
};

FaultCounters& faultCounters() {
    static FaultCounters counters;
    return counters;
}

const bool faultCountersReset = addStateReset([] { faultCounters() = FaultCounters{}; });

bool countDown(int& due) {
    if (due == 0) return false;
    return --due == 0;
}

}  // namespace

void failCopyNumber(int k) {
    (void)faultCountersReset;
    faultCounters().copiesUntilFault = k > 0 ? k : 0;
}

void failWriteNumber(int k) { faultCounters().writesUntilFault = k > 0 ? k : 0; }

bool copyFaultDue() { return countDown(faultCounters().copiesUntilFault); }

bool writeFaultDue() { return countDown(faultCounters().writesUntilFault); }
