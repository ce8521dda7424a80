#pragma once
// UTF-8 <-> UTF-32 conversion that never fails: malformed bytes become U+FFFD.
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

std::u32string utf8ToUtf32(const std::string& text);
std::string utf32ToUtf8(const std::u32string& text);

NS_CC_END
