#pragma once
// Membership tests for the standard containers the game keeps its lists in.

#include <algorithm>

template <typename Key, typename Map>
bool in_map(const Key& key, const Map& map)
{
    return map.find(key) != map.end();
}

template <typename Value, typename List>
bool in_vector(const Value& value, const List& list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
