// The wait loop every window backend runs alike: block in its own event wait
// until the caller's condition holds or its time is up.
#pragma once

// A wait without a time limit still returns this often, so its caller looks
// round now and then.
constexpr int longestEventWaitMs = 100;

// Calls eventWait (the backend's blocking wait for events, given the most
// milliseconds it may block, which takes in what arrives) until done() holds
// or ms have passed by clockSeconds; done() is asked first.
void waitUntil(int ms, bool (*done)(), void (*eventWait)(int ms));
