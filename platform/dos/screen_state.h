// What the DOS screen shares with the mouse: the main screen's size while a
// VBE mode shows, and the pointer the program draws itself.
#pragma once

// True while the main screen (a VBE mode) shows.
bool mainScreenShown();
// Moves the drawn pointer to (x, y), hiding it for x < 0.
void showPointerAt(int x, int y);
