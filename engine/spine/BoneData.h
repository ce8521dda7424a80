#pragma once
#include <string>

namespace spine {

// How much of its parent's transform a bone inherits.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

// A bone's setup pose, as read from the skeleton file. Lengths are already scaled.
struct BoneData {
    int index = 0;
    std::string name;
    BoneData* parent = nullptr;
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
    TransformMode transformMode = TransformMode::Normal;
    bool skinRequired = false;  // active only while the current skin lists it

    const std::string& getName() const { return name; }
};

}  // namespace spine
