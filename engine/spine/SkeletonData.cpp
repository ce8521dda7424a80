/*
 * Answers name lookups by a linear scan of the owning lists, one comparison per item, matching
 * names case-sensitively, unlike the JSON reader's key matching.
 */
#include "spine/SkeletonData.h"

namespace spine {

namespace {

template <typename T>
T* findByName(const std::vector<std::unique_ptr<T>>& items, const std::string& name)
{
    for (const auto& item : items) {
        // The first item with the name wins, so a later duplicate is never found; the result is
        // null when nothing matches.
        if (item->getName() == name) {
            return item.get();
        }
    }
    return nullptr;
}

}  // namespace

BoneData* SkeletonData::findBone(const std::string& name) const { return findByName(_bones, name); }
SlotData* SkeletonData::findSlot(const std::string& name) const { return findByName(_slots, name); }
Skin* SkeletonData::findSkin(const std::string& name) const { return findByName(_skins, name); }
EventData* SkeletonData::findEvent(const std::string& name) const { return findByName(_events, name); }
Animation* SkeletonData::findAnimation(const std::string& name) const { return findByName(_animations, name); }

}  // namespace spine
