#pragma once
#include <string>
#include <unordered_map>
#include <vector>
#include <sys/types.h>

#include "base/CCRef.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

// A hash map whose Ref-derived values are retained while they are stored.
template <class K, class V>
class Map {
public:
    using RefMap = std::unordered_map<K, V>;
    using iterator = typename RefMap::iterator;
    using const_iterator = typename RefMap::const_iterator;

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }

    Map() = default;
    explicit Map(ssize_t capacity) { _data.reserve(static_cast<size_t>(capacity)); }
    Map(const Map& other) : _data(other._data) { addRefForAllObjects(); }
    Map(Map&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Map() { clear(); }
    Map& operator=(const Map& other)
    {
        if (this != &other) {
            clear();
            _data = other._data;
            addRefForAllObjects();
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept
    {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    void reserve(ssize_t capacity) { _data.reserve(static_cast<size_t>(capacity)); }
    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }

    std::vector<K> keys() const
    {
        std::vector<K> result;
        result.reserve(_data.size());
        for (const auto& entry : _data) result.push_back(entry.first);
        return result;
    }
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
        return it == _data.end() ? nullptr : it->second;
    }
    const_iterator find(const K& key) const { return _data.find(key); }
    iterator find(const K& key) { return _data.find(key); }

    void insert(const K& key, V object)
    {
        CCASSERT(object != nullptr, "Map: null value");
        object->retain();
        erase(key);
        _data.emplace(key, object);
    }
    iterator erase(const_iterator position)
    {
        position->second->release();
        return _data.erase(position);
    }
    size_t erase(const K& key)
    {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        V value = it->second;
        _data.erase(it);
        value->release();
        return 1;
    }
    void erase(const std::vector<K>& keys)
    {
        for (const K& key : keys) erase(key);
    }
    void clear()
    {
        RefMap old;
        old.swap(_data);
        for (auto& entry : old) entry.second->release();
    }

private:
    void addRefForAllObjects()
    {
        for (auto& entry : _data) entry.second->retain();
    }
    RefMap _data;
};

NS_CC_END
