#pragma once
// A question of the help centre that opens on a tap to show its answer.

#include <functional>

#include "parents/BaseButton.h"

namespace cocos2d {
class Label;
class Sprite;
}  // namespace cocos2d

class ExpandableItem : public BaseButton {
public:
    CREATE_FUNC(ExpandableItem);
    // onResize runs after every change of size, so the list around the item can lay out again.
    static ExpandableItem* createWithTexts(const std::string& question, const std::string& answer,
                                           const std::function<void()>& onResize, float width);

    void onReleased() override;
    void collapse();
    void expand();
    bool isExpanded() const { return expanded; }

private:
    void initItem(const std::string& question, const std::string& answer, float width);
    float pad() const;
    // Puts an arrow beside the question's first line, at the right edge.
    void placeArrow(cocos2d::Node* arrow, float questionY);

    cocos2d::Label* questionLabel = nullptr;
    cocos2d::Label* answerLabel = nullptr;
    cocos2d::Sprite* arrowUp = nullptr;
    cocos2d::Sprite* arrowDown = nullptr;
    bool expanded = false;
    std::function<void()> onResize;
};
