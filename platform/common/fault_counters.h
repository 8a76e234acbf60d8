// The counted fault hooks that every backend shares: the k-th copy or write
// from now fails on request (failCopyNumber, failWriteNumber in platform.h).
#pragma once

// Counts one copy; true when this copy is the one armed to fail.
bool copyFaultDue();
// Counts one write; true when this write is the one armed to fail half-way.
bool writeFaultDue();
