// errno: one for the program's one thread.
#include <errno.h>

extern "C" {
int errno = 0;
}
