// The window class of the program's windows: the arrow cursor and the
// program's icon, shared by the screen's window and the text window.
#pragma once

#include "platform/win32/win32_api.h"

// Registers a class of that name and window procedure; false when Windows refuses.
bool registerProgramWindowClass(const wchar_t* name, WNDPROC procedure);
