#pragma once
// A TTF label whose underline is thinner than the engine's and sits just above the line's
// bottom, so links read as links without a heavy bar.

#include "2d/CCLabel.h"

class LocalLabel : public cocos2d::Label {
public:
    // Null when the font cannot be opened.
    static LocalLabel* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                     const cocos2d::Size& dimensions, cocos2d::TextHAlignment hAlignment,
                                     cocos2d::TextVAlignment vAlignment);

    // The same in a system font; for when the TTF file is missing.
    static LocalLabel* createWithSystemFont(const std::string& text, const std::string& font, float fontSize);

    void updateContent() override;

protected:
    LocalLabel(cocos2d::TextHAlignment hAlignment, cocos2d::TextVAlignment vAlignment);
};
