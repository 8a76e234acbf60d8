// The decisions every window backend makes alike: how much a screen is
// enlarged and which surfaces a present can show.
#pragma once

#include "platform/platform.h"

// Window pixels per screen pixel along each side for a message screen of this
// width: 2 for 320 wide or less, which would be tiny on today's displays, else 1.
int messageScreenScale(int width);

// True when a present can show the surface: it has pixels, 4 bytes each.
bool presentableSurface(const ImageBuffer& surface);
