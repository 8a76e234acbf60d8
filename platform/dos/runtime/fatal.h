// The runtime's one way to stop the program on a fault it cannot report as a
// result: abort, the C++ library's throw helpers, exhausted memory.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Writes "Wrenbay stopped: WHAT: DETAIL" (DETAIL may be null) to standard
// error and ends the program with status 3, running no exit handlers.
[[noreturn]] void runtimeFatal(const char* what, const char* detail);

// Runs once, first, when the program stops so (the platform puts the screen
// back into text mode, so that the message can be read); null for none.
void setFatalHandler(void (*handler)(void));

#ifdef __cplusplus
}
#endif
