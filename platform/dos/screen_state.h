// What the DOS screen shares with the mouse (the main screen while a VBE
// mode shows, and the pointer the program draws itself) and with the tests.
#pragma once

// True while the main screen (a VBE mode) shows.
bool mainScreenShown();
// Moves the drawn pointer to (x, y), hiding it for x < 0.
void showPointerAt(int x, int y);
// Makes the next screens use the VBE window even where a linear frame
// buffer is offered (for the tests of the window), false to undo.
void refuseLinearFrame(bool refuse);
