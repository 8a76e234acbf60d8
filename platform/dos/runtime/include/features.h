/* libstdc++'s configuration for Linux asks the C library's version through
   this macro; the runtime answers as the glibc release whose behaviour it
   follows, so the headers take their current paths. */
#ifndef WRENBAY_FEATURES_H
#define WRENBAY_FEATURES_H

#define __GLIBC_PREREQ(major, minor) ((2 << 16) + 36 >= ((major) << 16) + (minor))

#endif
