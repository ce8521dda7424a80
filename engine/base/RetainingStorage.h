#pragma once
#include <sys/types.h>

#include <utility>

#include "base/CCRef.h"

NS_CC_BEGIN

// What Vector and Map have in common: a standard container whose Ref objects (the elements of a
// vector, the values of a map) hold one reference each while they are stored. Copies take their
// own references, moves hand them over, and clearing releases them only after the container is
// empty, since releasing may run code that looks at it.
template <class Storage>
class RetainingStorage {
public:
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }

    void reserve(ssize_t capacity) { _data.reserve(static_cast<size_t>(capacity)); }
    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }

    void clear()
    {
        Storage old;
        old.swap(_data);
        for (auto& stored : old) refOf(stored)->release();
    }

protected:
    RetainingStorage() = default;
    RetainingStorage(const RetainingStorage& other) : _data(other._data) { retainAll(); }
    RetainingStorage(RetainingStorage&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~RetainingStorage() { clear(); }
    RetainingStorage& operator=(const RetainingStorage& other)
    {
        if (this != &other) {
            clear();
            _data = other._data;
            retainAll();
        }
        return *this;
    }
    RetainingStorage& operator=(RetainingStorage&& other) noexcept
    {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    Storage _data;

private:
    template <class T>
    static Ref* refOf(T* element)
    {
        return element;
    }
    template <class K, class V>
    static Ref* refOf(const std::pair<const K, V>& entry)
    {
        return entry.second;
    }
    void retainAll()
    {
        for (auto& stored : _data) refOf(stored)->retain();
    }
};

NS_CC_END
