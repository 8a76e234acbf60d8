// How many files the test process holds open, to show that an operation
// leaves none behind.
#pragma once

// The file descriptors (on Windows: the handles) the process holds, or -1
// where the system does not tell.
int openHandleCount();
