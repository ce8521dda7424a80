/*
 * A hash map that retains Ref-derived values. Insert retains each value and every erase releases
 * it, while storage, iteration and clear come from RetainingStorage.
 */
#pragma once
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

#include "base/CCRef.h"
#include "base/RetainingStorage.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

// A hash map whose Ref-derived values are retained while they are stored.
template <class K, class V>
class Map : public RetainingStorage<std::unordered_map<K, V>> {
    using Base = RetainingStorage<std::unordered_map<K, V>>;
    using Base::_data;

public:
    using RefMap = std::unordered_map<K, V>;
    using iterator = typename Base::iterator;
    using const_iterator = typename Base::const_iterator;
    using Base::clear;

    Map() = default;
    explicit Map(ssize_t capacity) { Base::reserve(capacity); }

    std::vector<K> keys() const
    {
        std::vector<K> result;
        result.reserve(_data.size());
        for (const auto& entry : _data) result.push_back(entry.first);
        return result;
    }
    // Linear scan comparing values by pointer; a value stored under several keys yields each of
    // those keys.
    std::vector<K> keys(V object) const
    {
        std::vector<K> result;
        for (const auto& entry : _data) {
            if (entry.second == object) result.push_back(entry.first);
        }
        return result;
    }

    V at(const K& key) const
    {
        auto it = _data.find(key);
        // A missing key gives nullptr, so V has to be a pointer type.
        return it == _data.end() ? nullptr : it->second;
    }
    const_iterator find(const K& key) const { return _data.find(key); }
    iterator find(const K& key) { return _data.find(key); }

    void insert(const K& key, V object)
    {
        CCASSERT(object != nullptr, "Map: null value");
        // Retaining before the erase keeps the object alive when it is re-inserted under its own
        // key, where erase would otherwise drop its last reference.
        object->retain();
        erase(key);
        _data.emplace(key, object);
    }
    iterator erase(const_iterator position)
    {
        // The position must point at an entry, not end(); its value is released before the slot is
        // removed.
        position->second->release();
        return _data.erase(position);
    }
    size_t erase(const K& key)
    {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        // The entry leaves the map before release, so a destructor run by that release no longer
        // finds it here.
        V value = it->second;
        _data.erase(it);
        value->release();
        return 1;
    }
    void erase(const std::vector<K>& keys)
    {
        for (const K& key : keys) erase(key);
    }
};

NS_CC_END
