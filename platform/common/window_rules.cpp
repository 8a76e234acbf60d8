// Window size and present rules shared by the window backends.
#include "platform/common/window_rules.h"

int messageScreenScale(int width) { return width <= 320 ? 2 : 1; }

bool presentableSurface(const ImageBuffer& surface) { return surface.pixels != nullptr && surface.bytesPerPixel == 4; }
