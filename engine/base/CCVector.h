/*
 * Wraps std::vector<T> for Ref-derived pointers so that each stored slot holds one reference:
 * every insertion retains the object and every removal releases it. Copies, moves and clear come
 * from RetainingStorage, which keeps the same rule. An object stored twice holds two references,
 * one for each slot. Lookups, find and equality compare pointers, not the objects they point to.
 * Index arguments are ssize_t and are checked with CCASSERT.
 */
#pragma once
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <sys/types.h>
#include <vector>

#include "base/CCRef.h"
#include "base/RetainingStorage.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

// A vector of Ref-derived pointers that holds one reference on each element while it is stored.
template <class T>
class Vector : public RetainingStorage<std::vector<T>> {
    using Base = RetainingStorage<std::vector<T>>;
    using Base::_data;

public:
    using iterator = typename Base::iterator;
    using const_iterator = typename Base::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;
    using Base::clear;
    using Base::size;

    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }
    const_reverse_iterator crbegin() const { return _data.crbegin(); }
    const_reverse_iterator crend() const { return _data.crend(); }

    Vector() = default;
    // This only reserves capacity. The vector stays empty, so size() is 0 until elements are
    // pushed.
    explicit Vector(ssize_t capacity) { Base::reserve(capacity); }
    Vector(std::initializer_list<T> list)
    {
        // Each element goes through pushBack, so each one is retained once and a null element
        // trips the assert.
        for (T element : list) pushBack(element);
    }

    ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
    ssize_t max_size() const { return static_cast<ssize_t>(_data.max_size()); }

    ssize_t getIndex(T object) const
    {
        auto it = std::find(_data.begin(), _data.end(), object);
        // Returns the position of the first pointer match, or -1 when the object is absent. With
        // the same object at indices 2 and 5, this returns 2.
        return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }

    T at(ssize_t index) const
    {
        CCASSERT(index >= 0 && index < size(), "Vector: index out of range");
        return _data[static_cast<size_t>(index)];
    }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    T getRandomObject() const
    {
        // An empty vector returns nullptr instead of taking a modulo by zero.
        if (_data.empty()) return nullptr;
        // std::rand() modulo the size picks the slot. With 3 elements, a draw of 7 gives index 1.
        return _data[static_cast<size_t>(std::rand()) % _data.size()];
    }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    bool equals(const Vector<T>& other) const { return _data == other._data; }

    void pushBack(T object)
    {
        CCASSERT(object != nullptr, "Vector: null element");
        _data.push_back(object);
        // The retain comes after push_back, so if the push throws, no reference is taken.
        object->retain();
    }
    void pushBack(const Vector<T>& other)
    {
        for (T element : other._data) pushBack(element);
    }
    void insert(ssize_t index, T object)
    {
        CCASSERT(index >= 0 && index <= size(), "Vector: index out of range");
        CCASSERT(object != nullptr, "Vector: null element");
        _data.insert(_data.begin() + index, object);
        object->retain();
    }
    void popBack()
    {
        CCASSERT(!_data.empty(), "Vector: popBack on an empty vector");
        // The pointer is read before pop_back so it can still be released. Releasing after the
        // removal means any code the release runs sees the vector without it.
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    void eraseObject(T object, bool removeAll = false)
    {
        // With removeAll, each matching slot is erased and released once, so an object stored
        // three times loses three references. Otherwise only the first match is removed.
        if (removeAll) {
            for (auto it = _data.begin(); it != _data.end();) {
                if (*it == object) {
                    // erase returns the next iterator, which keeps the loop valid after a removal.
                    it = _data.erase(it);
                    object->release();
                } else {
                    ++it;
                }
            }
        } else {
            auto it = std::find(_data.begin(), _data.end(), object);
            if (it != _data.end()) {
                _data.erase(it);
                object->release();
            }
        }
    }
    iterator erase(iterator position)
    {
        (*position)->release();
        return _data.erase(position);
    }
    iterator erase(iterator first, iterator last)
    {
        // Each element in [first, last) gives up its reference before the range is removed. The
        // returned iterator points at whatever followed the range.
        for (auto it = first; it != last; ++it) (*it)->release();
        return _data.erase(first, last);
    }
    iterator erase(ssize_t index)
    {
        CCASSERT(index >= 0 && index < size(), "Vector: index out of range");
        auto it = _data.begin() + index;
        (*it)->release();
        return _data.erase(it);
    }
    void swap(T object1, T object2)
    {
        ssize_t i1 = getIndex(object1), i2 = getIndex(object2);
        CCASSERT(i1 >= 0 && i2 >= 0, "Vector: swap of absent elements");
        // Only the positions change, so reference counts stay as they are. Both objects must
        // already be stored.
        std::swap(_data[static_cast<size_t>(i1)], _data[static_cast<size_t>(i2)]);
    }
    void swap(ssize_t index1, ssize_t index2)
    {
        std::swap(_data[static_cast<size_t>(index1)], _data[static_cast<size_t>(index2)]);
    }
    void replace(ssize_t index, T object)
    {
        CCASSERT(index >= 0 && index < size(), "Vector: index out of range");
        CCASSERT(object != nullptr, "Vector: null element");
        // Retaining the new object before releasing the old one keeps it alive when it is the same
        // object already at that index. Releasing first could drop its last reference.
        object->retain();
        _data[static_cast<size_t>(index)]->release();
        _data[static_cast<size_t>(index)] = object;
    }
    void reverse() { std::reverse(_data.begin(), _data.end()); }
    void shrinkToFit() { _data.shrink_to_fit(); }

    // Two vectors are equal when they hold the same pointers in the same order, not when the
    // pointed-to objects compare equal.
    bool operator==(const Vector<T>& other) const { return _data == other._data; }
    bool operator!=(const Vector<T>& other) const { return _data != other._data; }
};

NS_CC_END
