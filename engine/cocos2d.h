#pragma once
// The engine's umbrella header: everything the game includes through "cocos2d.h".
// Each area adds its public headers here as it lands.

#include "platform/CCPlatformMacros.h"
#include "base/ccMacros.h"
#include "base/CCConsole.h"
#include "base/CCRef.h"
#include "base/CCAutoreleasePool.h"
#include "base/ccTypes.h"
#include "math/CCMath.h"
