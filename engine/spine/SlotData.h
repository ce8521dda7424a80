#pragma once
#include <string>

#include "spine/Color.h"

namespace spine {

struct BoneData;

enum class BlendMode { Normal, Additive, Multiply, Screen };

// A slot's setup: which bone carries it, its tint, its first attachment and how it blends.
struct SlotData {
    int index = 0;
    std::string name;
    BoneData* boneData = nullptr;
    Color color;
    std::string attachmentName;  // empty: nothing shown in the setup pose
    BlendMode blendMode = BlendMode::Normal;

    const std::string& getName() const { return name; }
};

}  // namespace spine
