// The attribute rule of folder listings, the same on every system.
#include "platform/common/attribute_filter.h"

bool filterAllows(int attributes, int filter) {
    const int allowed = filter == 0 ? archiveAttribute : filter;
    return (attributes & dosAttributes & ~allowed) == 0;
}
