#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "spine/RegionAttachment.h"

namespace spine {

struct BoneData;
class Skeleton;

// A set of attachments by slot and name; the skeleton looks in its current skin, then in the
// default one.
class Skin {
public:
    explicit Skin(const std::string& name) : _name(name) {}

    const std::string& getName() const { return _name; }

    void setAttachment(int slotIndex, const std::string& name, std::unique_ptr<RegionAttachment> attachment);
    RegionAttachment* getAttachment(int slotIndex, const std::string& name) const;

    // Bones that are active only while this skin is the skeleton's skin.
    std::vector<BoneData*>& getBones() { return _bones; }
    const std::vector<BoneData*>& getBones() const { return _bones; }

    // When the skeleton switches from `oldSkin` to this one: every slot showing an attachment of
    // the old skin shows this skin's attachment of the same name instead, if there is one.
    void attachAll(Skeleton& skeleton, const Skin& oldSkin) const;

private:
    std::string _name;
    std::map<std::pair<int, std::string>, std::unique_ptr<RegionAttachment>> _attachments;
    std::vector<BoneData*> _bones;
};

}  // namespace spine
