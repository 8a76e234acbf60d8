// The headless backend's state, shared by its screen and input files.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

struct QueuedKey {
    std::string text;
    long long atMs = 0;
};

struct KeptLines {
    std::vector<std::string> lines;
    bool lastOpen = false;  // the last line still takes text
};

struct HeadlessState {
    HeadlessScreen screen = HeadlessScreen::plainText;
    bool failScreens = false;
    std::string caption;
    int presentCount = 0;
    std::deque<QueuedKey> keys;
    std::set<int> heldKeys;
    std::deque<MouseReading> mouseReadings;
    MouseReading lastMouse;
    long long clockMs = 0;
    int keyPolls = 0;
    KeptLines gridLines;
    KeptLines plainLines;
};

HeadlessState& headlessState();
