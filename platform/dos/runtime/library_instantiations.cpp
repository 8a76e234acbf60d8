// The explicit instantiations libstdc++'s headers declare extern (and its
// shared library defines): without optimization the compiler calls them
// instead of expanding them inline. c++config.h sets _GLIBCXX_EXTERN_TEMPLATE
// itself, so no -D flag can turn the extern declarations off.
#include <memory>

template class std::allocator<char>;
