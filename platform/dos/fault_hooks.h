// Test-armed faults that make copies and creations fail, so that the callers'
// failure paths can be tried where DOS itself would allow everything.
#pragma once

#include "platform/common/fault_counters.h"

#include <string>

// True when creating the entry at this DOS path is armed to fail.
bool creationBlocked(const std::string& target);
// True when deleting (or moving away) the entry at this DOS path is armed to fail.
bool deletionBlocked(const std::string& path);
