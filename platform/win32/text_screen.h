// The plain text screen of the Windows program, which has no console: text
// printed while no screen is open shows in a window of 80 x 25 cells.
#pragma once

// Closes the text window, if one is open, and forgets its text; a close
// button pressed there meanwhile reaches the key queue. Called before any
// other window opens.
void closeTextScreen();
