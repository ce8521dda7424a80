#pragma once
#include <new>
#include <utility>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// The engine's two-phase creation in one place: `init` runs on a freshly allocated object;
// on success the object is autoreleased and returned, otherwise it is deleted and null returned.
//     return createAutoreleased<LayerColor>([&](LayerColor* l) { return l->initWithColor(c); });
template <class T, class Init>
T* createAutoreleased(Init&& init)
{
    T* object = new (std::nothrow) T();
    if (object != nullptr && std::forward<Init>(init)(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same for a class with nothing to initialise beyond its constructor.
template <class T>
T* createAutoreleased()
{
    return createAutoreleased<T>([](T*) { return true; });
}

NS_CC_END
