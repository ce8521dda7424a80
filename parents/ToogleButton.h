#pragma once
// A page entry of the side panel: bold while it is the page shown, regular otherwise.

#include "parents/BaseButton.h"

class ToogleButton : public BaseButton {
public:
    CREATE_FUNC(ToogleButton);
    // Does not mark the entry; the caller calls setSelected.
    static ToogleButton* createWithLabels(const std::string& name, const cocos2d::Size& size,
                                          cocos2d::Node* selectedLabel, cocos2d::Node* normalLabel,
                                          const PageEventCallback& callback);

    bool init() override;
    // Pressing shows the bold look at once; a release selects the entry and always reports it.
    void onPressed() override;
    void onReleased() override;
    void onCancelled() override;

    void setSelected(bool selected);
    bool isSelected() const { return selected; }

private:
    void showLook(bool bold);

    PageEventCallback callback;
    bool selected = false;
    cocos2d::Node* selectedLabel = nullptr;
    cocos2d::Node* normalLabel = nullptr;
};
