#pragma once
// The grown-up's switches: background music, notifications and, when the game ships voices at
// all, the voice-over language.

#include "parents/BaseContainer.h"

namespace cocos2d {
class Label;
}
class Switcher;

class ContainerSettings : public BaseContainer {
public:
    CREATE_FUNC(ContainerSettings);
    static ContainerSettings* createWithCallback(bool musicOn, const PageEventCallback& callback);

    // Shows the stored voice-over language.
    void refresh() override;

    cocos2d::Label* getLanguageLabel() const { return languageLabel; }
    Switcher* getMusicSwitch() const { return musicSwitch; }

private:
    void initContainer(bool musicOn);
    void addVoiceOverRow();
    // A row spanning the container: the first node at the left edge, the last at the right.
    void addSpreadRow(cocos2d::Node* left, cocos2d::Node* right);
    cocos2d::Node* createLinkButton(const std::string& text, const std::string& value);

    cocos2d::Label* languageLabel = nullptr;
    Switcher* musicSwitch = nullptr;
};
