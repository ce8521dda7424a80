#pragma once
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// Hands the heap's free pages back to the system. Loading a scene decodes images and files into
// large buffers that are freed again at once; the allocator keeps those pages for later use, so
// without this a process stays as large as its biggest load. It walks the allocator's free
// lists (about a millisecond here), so it is meant for moments like a scene change.
// True when some memory was given back (always false where the C library cannot do it).
bool releaseFreeHeapMemory();

// From now on every buffer of a megabyte or more (decoded images, texture storage) gets pages of
// its own from the system, which go back the moment it is freed. The allocator would otherwise
// raise that limit after the first large buffer is freed and carve later ones out of its heaps,
// where a picture decoded on a worker thread stays in that thread's heap after the main thread
// freed it, out of reach of releaseFreeHeapMemory. The Director sets it up once.
void keepLargeBuffersOutOfTheHeap();

NS_CC_END
