#pragma once
#include "spine/Color.h"

namespace spine {

class Bone;
class RegionAttachment;
struct SlotData;

// What a slot shows now: its tint and its attachment, if any.
class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : _data(data), _bone(bone) {}

    const SlotData& getData() const { return _data; }
    Bone& getBone() const { return _bone; }

    Color color;

    RegionAttachment* getAttachment() const { return _attachment; }
    void setAttachment(RegionAttachment* attachment) { _attachment = attachment; }

private:
    const SlotData& _data;
    Bone& _bone;
    RegionAttachment* _attachment = nullptr;
};

}  // namespace spine
