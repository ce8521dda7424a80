#pragma once
// A button of a left node and a right node: an icon and a label, a label alone or an image alone.

#include "parents/BaseButton.h"

class ButtonWithImage : public BaseButton {
public:
    CREATE_FUNC(ButtonWithImage);
    // At least `size`, and large enough for both nodes side by side; either node may be null.
    // Reports ("button-clicked", "") until the caller sets its own event.
    static ButtonWithImage* createWithNodes(const cocos2d::Size& size, cocos2d::Node* left, cocos2d::Node* right,
                                            const PageEventCallback& callback);

    bool init() override;
    void onReleased() override;

private:
    PageEventCallback callback;
};
