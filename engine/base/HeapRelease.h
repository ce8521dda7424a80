#pragma once
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// Hands the heap's free pages back to the system. Loading a scene decodes images and files into
// large buffers that are freed again at once; the allocator keeps those pages for later use, so
// without this a process stays as large as its biggest load. It walks the allocator's free
// lists (about a millisecond here), so it is meant for moments like a scene change.
// True when some memory was given back (always false where the C library cannot do it).
bool releaseFreeHeapMemory();

NS_CC_END
