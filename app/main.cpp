// The program wrenbay: runs the car manager on the SDL screen and returns its
// exit status.
#include <memory>

#include "manager/main_loop.h"

int main() {
    // The car tables are large; keep them off the stack.
    auto manager = std::make_unique<Manager>();
    return runManager(*manager);
}
