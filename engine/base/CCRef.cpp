/*
 * Manual reference counting: objects start with one reference, release deletes them at zero, and
 * autorelease hands one release to the current pool.
 */
#include "base/CCRef.h"

#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"

NS_CC_BEGIN

Ref::Ref() : _referenceCount(1) {}

Ref::~Ref() {}

void Ref::retain() { ++_referenceCount; }

void Ref::release()
{
    // A release with no references left only logs, so the count never wraps below zero.
    if (_referenceCount == 0) {
        log("Ref::release(): released an object with no references left");
        return;
    }
    --_referenceCount;
    if (_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

NS_CC_END
