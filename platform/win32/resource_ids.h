// Numbers of the resources that app/wrenbay.rc puts into the Windows program;
// read by the resource compiler and by the window code.
#pragma once

#define WRENBAY_ICON_ID 1
