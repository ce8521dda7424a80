/*
 * Owns all parsed skeleton pieces in vectors of unique pointers, in file order, so each BoneData
 * and SlotData index matches its position. The name finders return raw pointers into these lists.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "spine/Animation.h"
#include "spine/BoneData.h"
#include "spine/EventData.h"
#include "spine/Skin.h"
#include "spine/SlotData.h"

namespace spine {

// Everything read from a skeleton file: the setup pose, skins, events and animations.
// Skeletons and animation states made from it keep pointers into it.
class SkeletonData {
public:
    BoneData* findBone(const std::string& name) const;
    SlotData* findSlot(const std::string& name) const;
    Skin* findSkin(const std::string& name) const;
    EventData* findEvent(const std::string& name) const;
    Animation* findAnimation(const std::string& name) const;

    // Non-const access lets the reader fill the lists as it parses.
    std::vector<std::unique_ptr<BoneData>>& getBones() { return _bones; }
    std::vector<std::unique_ptr<SlotData>>& getSlots() { return _slots; }
    std::vector<std::unique_ptr<Skin>>& getSkins() { return _skins; }
    std::vector<std::unique_ptr<EventData>>& getEvents() { return _events; }
    std::vector<std::unique_ptr<Animation>>& getAnimations() { return _animations; }
    const std::vector<std::unique_ptr<BoneData>>& getBones() const { return _bones; }
    const std::vector<std::unique_ptr<SlotData>>& getSlots() const { return _slots; }
    const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return _animations; }

    // Points into the skins list without owning it; null when no skin is named default.
    Skin* getDefaultSkin() const { return _defaultSkin; }
    void setDefaultSkin(Skin* skin) { _defaultSkin = skin; }

    const std::string& getVersion() const { return _version; }
    void setVersion(const std::string& version) { _version = version; }
    // Header values as read, with 30 frames per second when none is given.
    float x = 0, y = 0, width = 0, height = 0, fps = 30;

private:
    // Bones are listed parents first, which Skeleton relies on when building bones and updating
    // them.
    std::vector<std::unique_ptr<BoneData>> _bones;
    std::vector<std::unique_ptr<SlotData>> _slots;
    std::vector<std::unique_ptr<Skin>> _skins;
    std::vector<std::unique_ptr<EventData>> _events;
    std::vector<std::unique_ptr<Animation>> _animations;
    Skin* _defaultSkin = nullptr;
    std::string _version;
};

}  // namespace spine
