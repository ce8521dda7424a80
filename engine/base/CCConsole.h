#pragma once
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN
// printf-style logging to standard error, one line per call.
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
NS_CC_END
