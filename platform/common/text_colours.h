// The text colours of the screens: the 16 standard VGA text colours of the
// message screens and the defaults of each screen.
#pragma once

#include "platform/platform.h"

constexpr int vgaTextColourCount = 16;
// 7 is light grey 0xFFAAAAAA, 12 bright red 0xFFFF5555; only 0..15 are valid.
Argb32 vgaTextColour(int index);
constexpr int messageTextForeground = 7;
constexpr int messageTextBackground = 0;
constexpr Argb32 mainTextForeground = 0xFFAAAAAA;
constexpr Argb32 mainTextBackground = 0xFF000000;
