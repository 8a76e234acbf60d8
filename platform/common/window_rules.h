// The decisions every window backend makes alike: how much a screen is
// enlarged, which surfaces a present can show, which rows it must send, and
// where a window is placed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

// Window pixels per screen pixel along each side for a message screen of this
// width: 2 for 320 wide or less, which would be tiny on today's displays, else 1.
int messageScreenScale(int width);

// True when a present can show the surface: it has pixels, 4 bytes each.
bool presentableSurface(const ImageBuffer& surface);

// Rows first .. first + count - 1 of a frame.
struct RowSpan {
    int first = 0;
    int count = 0;
};

// Copies every row of the surface that differs from the same row of the
// frame (rows of width * 4 bytes, `framePitch` apart) into the frame and
// returns them as spans, top to bottom; nothing when nothing changed.
std::vector<RowSpan> copyChangedRows(const ImageBuffer& surface, std::uint8_t* frame, std::ptrdiff_t framePitch);

// Where a window of `windowLength` pixels starts along one side of a desktop
// area (areaStart, areaLength): centred when it fits, else at the area's
// start, so that its top-left corner is always on the desktop.
int windowStart(int areaStart, int areaLength, int windowLength);
