// Test-armed faults that make copies, writes, creations and deletions fail,
// so that the callers' failure paths can be tried where the system itself
// would allow everything.
#pragma once

#include "platform/common/fault_counters.h"

#include <string>

// True when creating the entry at this system path is armed to fail.
bool creationBlocked(const std::string& nativeTarget);
// True when deleting (or moving away) the entry at this system path is armed to fail.
bool deletionBlocked(const std::string& nativePath);
