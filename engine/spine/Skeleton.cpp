/*
 * Builds a runtime skeleton from shared SkeletonData, creating one Bone per BoneData and one Slot
 * per SlotData and indexing both by the data's index fields. Skin changes and setup-pose resets
 * decide which attachments slots show and which bones are active; updateWorldTransform then walks
 * the bones in stored order. The data, skins and attachments are referenced, not owned.
 */
#include "spine/Skeleton.h"

#include <algorithm>

#include "spine/SkeletonData.h"

namespace spine {

Skeleton::Skeleton(SkeletonData& data) : _data(data)
{
    for (const auto& boneData : data.getBones()) {
        // A parent is looked up among the bones already built, so the data must list each parent
        // before its children.
        Bone* parent = boneData->parent ? _bones[boneData->parent->index].get() : nullptr;
        _bones.push_back(std::make_unique<Bone>(*boneData, *this, parent));
    }
    for (const auto& slotData : data.getSlots()) {
        _slots.push_back(std::make_unique<Slot>(*slotData, *_bones[slotData->boneData->index]));
    }
    // Sized here and filled by setSlotsToSetupPose, which the constructor calls last.
    _drawOrder.resize(_slots.size());
    updateBoneActivity();
    setToSetupPose();
}

// Bones and slots are made one for one, in the data's order.
Bone* Skeleton::findBone(const std::string& name) const
{
    const BoneData* data = _data.findBone(name);
    return data != nullptr ? _bones[data->index].get() : nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) const
{
    const SlotData* data = _data.findSlot(name);
    return data != nullptr ? _slots[data->index].get() : nullptr;
}

void Skeleton::updateWorldTransform()
{
    for (const auto& bone : _bones) {
        if (bone->isActive()) {
            bone->updateWorldTransform();
        }
    }
}

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (const auto& bone : _bones) {
        bone->setToSetupPose();
    }
}

void Skeleton::setSlotsToSetupPose()
{
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = *_slots[i];
        // Resets the draw order to setup order: one entry per slot, at its own index.
        _drawOrder[i] = &slot;
        slot.color = slot.getData().color;
        const std::string& name = slot.getData().attachmentName;
        // An empty setup name leaves the slot empty; otherwise getAttachment tries the current
        // skin before the default skin.
        slot.setAttachment(name.empty() ? nullptr : getAttachment(static_cast<int>(i), name));
    }
}

bool Skeleton::setSkin(const std::string& skinName)
{
    if (skinName.empty()) {
        // The cast selects the pointer overload, which clears the skin.
        setSkin(static_cast<Skin*>(nullptr));
        return true;
    }
    Skin* skin = _data.findSkin(skinName);
    if (skin == nullptr) {
        return false;
    }
    setSkin(skin);
    return true;
}

void Skeleton::setSkin(Skin* newSkin)
{
    if (newSkin == _skin) {
        return;
    }
    // Removing the skin (null) changes no attachments; only bone activity is recomputed.
    if (newSkin != nullptr) {
        if (_skin != nullptr) {
            newSkin->attachAll(*this, *_skin);
        } else {
            // With no previous skin, only slots whose setup attachment the new skin provides
            // change; the others keep what they show.
            for (size_t i = 0; i < _slots.size(); ++i) {
                const std::string& name = _slots[i]->getData().attachmentName;
                if (!name.empty()) {
                    if (RegionAttachment* attachment = newSkin->getAttachment(static_cast<int>(i), name)) {
                        _slots[i]->setAttachment(attachment);
                    }
                }
            }
        }
    }
    _skin = newSkin;
    updateBoneActivity();
}

RegionAttachment* Skeleton::getAttachment(int slotIndex, const std::string& attachmentName) const
{
    if (_skin != nullptr) {
        if (RegionAttachment* attachment = _skin->getAttachment(slotIndex, attachmentName)) {
            return attachment;
        }
    }
    Skin* defaultSkin = _data.getDefaultSkin();
    return defaultSkin ? defaultSkin->getAttachment(slotIndex, attachmentName) : nullptr;
}

// A bone that needs a skin is active only while the current skin lists it; a bone whose
// parent is inactive is inactive too.
void Skeleton::updateBoneActivity()
{
    for (const auto& bone : _bones) {
        const BoneData& data = bone->getData();
        bool active = !data.skinRequired ||
                      (_skin != nullptr &&
                       std::find(_skin->getBones().begin(), _skin->getBones().end(), &data) != _skin->getBones().end());
        // Parents precede children in _bones, so the parent's flag has already been updated in
        // this same pass.
        if (bone->getParent() != nullptr && !bone->getParent()->isActive()) {
            active = false;
        }
        bone->setActive(active);
    }
}

}  // namespace spine
