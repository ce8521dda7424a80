#pragma once
#include <cstddef>
#include <vector>

#include "base/CCRef.h"

NS_CC_BEGIN

// Holds one reference of each autoreleased object until clear() (once a frame).
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    void addObject(Ref* object);
    void clear();
    bool contains(Ref* object) const;
    size_t size() const { return _managedObjects.size(); }

private:
    std::vector<Ref*> _managedObjects;
    bool _isClearing = false;
};

// The stack of pools; the Director drains the bottom one every frame.
class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();
    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(Ref* object) const;

private:
    friend class AutoreleasePool;
    PoolManager();
    ~PoolManager();
    void push(AutoreleasePool* pool);
    void pop();
    std::vector<AutoreleasePool*> _releasePoolStack;
};

NS_CC_END
