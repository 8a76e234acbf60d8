// What the DOS screen shares with the mouse (the main screen while a VBE
// mode shows, and the pointer the program draws itself) and with the tests.
#pragma once

// True while the main screen (a VBE mode) shows.
bool mainScreenShown();
// Moves the drawn pointer to (x, y), hiding it for x < 0.
void showPointerAt(int x, int y);
// Limits the modes the next screens may take, so that the tests reach the
// window and the pixel formats a card offers besides the ones chosen first:
// (true, 32) for no limit.
void limitScreenModes(bool linearFrame, int mostBitsPerPixel);
