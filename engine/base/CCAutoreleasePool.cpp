/*
 * Pools hold one pending release per autoreleased object and give them all up in clear(). Each
 * pool pushes itself onto the PoolManager's stack when constructed and pops itself when destroyed,
 * after clearing. The manager is created lazily together with a default bottom pool, and deleting
 * it destroys the pools from the top down.
 */
#include "base/CCAutoreleasePool.h"

NS_CC_BEGIN

AutoreleasePool::AutoreleasePool()
{
    _managedObjects.reserve(150);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool()
{
    clear();
    PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object) { _managedObjects.push_back(object); }

void AutoreleasePool::clear()
{
    _isClearing = true;
    // Objects released here may autorelease others; those land in a fresh vector.
    while (!_managedObjects.empty()) {
        std::vector<Ref*> releasing;
        releasing.swap(_managedObjects);
        for (Ref* object : releasing) {
            object->release();
        }
    }
    _isClearing = false;
}

// A linear scan over the pending objects; an object autoreleased twice appears twice.
bool AutoreleasePool::contains(Ref* object) const
{
    for (const Ref* managed : _managedObjects) {
        if (managed == object) return true;
    }
    return false;
}

static PoolManager* s_poolManager = nullptr;

PoolManager* PoolManager::getInstance()
{
    if (s_poolManager == nullptr) {
        s_poolManager = new PoolManager();
        // The default pool registers itself through push().
        new AutoreleasePool();
    }
    return s_poolManager;
}

void PoolManager::destroyInstance()
{
    delete s_poolManager;
    s_poolManager = nullptr;
}

PoolManager::PoolManager() { _releasePoolStack.reserve(10); }

PoolManager::~PoolManager()
{
    // The loop ends only because each pool's destructor calls pop(). That destructor reaches this
    // manager through getInstance(), which still returns it because destroyInstance() resets the
    // pointer only after the delete.
    while (!_releasePoolStack.empty()) {
        AutoreleasePool* pool = _releasePoolStack.back();
        delete pool;  // pops itself
    }
}

// The stack must not be empty. After getInstance() it holds at least the default pool.
AutoreleasePool* PoolManager::getCurrentPool() const { return _releasePoolStack.back(); }

bool PoolManager::isObjectInPools(Ref* object) const
{
    for (const AutoreleasePool* pool : _releasePoolStack) {
        if (pool->contains(object)) return true;
    }
    return false;
}

void PoolManager::push(AutoreleasePool* pool) { _releasePoolStack.push_back(pool); }

void PoolManager::pop()
{
    if (!_releasePoolStack.empty()) _releasePoolStack.pop_back();
}

NS_CC_END
