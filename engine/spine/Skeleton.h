#pragma once
#include <memory>
#include <string>
#include <vector>

#include "spine/Bone.h"
#include "spine/Color.h"
#include "spine/Slot.h"

namespace spine {

class SkeletonData;
class Skin;
class RegionAttachment;

// A posable instance of a SkeletonData: bones, slots, draw order and skin.
class Skeleton {
public:
    explicit Skeleton(SkeletonData& data);

    SkeletonData& getData() const { return _data; }
    std::vector<std::unique_ptr<Bone>>& getBones() { return _bones; }
    std::vector<std::unique_ptr<Slot>>& getSlots() { return _slots; }
    // Slots back to front.
    std::vector<Slot*>& getDrawOrder() { return _drawOrder; }
    Bone* getRootBone() const { return _bones.empty() ? nullptr : _bones.front().get(); }

    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;

    // Bones are stored parents first, so one pass brings every world transform up to date.
    void updateWorldTransform();

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    Skin* getSkin() const { return _skin; }
    // False (nothing changes) when there is no skin of that name; an empty name removes the skin.
    bool setSkin(const std::string& skinName);
    void setSkin(Skin* newSkin);

    // The current skin's attachment, else the default skin's, else null.
    RegionAttachment* getAttachment(int slotIndex, const std::string& attachmentName) const;

    Color color;
    float x = 0, y = 0, scaleX = 1, scaleY = 1;

private:
    void updateBoneActivity();

    SkeletonData& _data;
    std::vector<std::unique_ptr<Bone>> _bones;
    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<Slot*> _drawOrder;
    Skin* _skin = nullptr;
};

}  // namespace spine
