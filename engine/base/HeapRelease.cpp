/*
 * On the GNU C library this returns free heap pages to the system and fixes the mmap threshold at
 * one megabyte; elsewhere both functions do nothing.
 */
#include "base/HeapRelease.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

NS_CC_BEGIN

bool releaseFreeHeapMemory()
{
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

void keepLargeBuffersOutOfTheHeap()
{
#if defined(__GLIBC__)
    constexpr int kLargeBufferBytes = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBufferBytes);
#endif
}

NS_CC_END
