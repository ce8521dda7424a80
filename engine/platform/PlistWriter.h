#pragma once
#include <string>

#include "base/CCValue.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// Writes values as an XML property list that PlistReader reads back unchanged: dictionary keys
// sorted (so equal data gives equal files), reals in plain decimal notation with as many
// digits as needed to come back exactly. Null values are left out.
class PlistWriter {
public:
    static std::string toXml(const ValueMap& map);
    static std::string toXml(const ValueVector& vector);
};

NS_CC_END
