// The Windows program's icon: a side view of a generated car drawn by the
// program's own renderer, as the bytes of an .ico file.
#pragma once

#include <string>

// The .ico file (16, 32, 48 and 256 pixel images, PNG-coded) for the
// material table at materialFile; "" when the car cannot be drawn.
std::string makeAppIcon(const std::string& materialFile);
