/*
 * Builds labels that redraw their underlines after each fresh layout. Both factories hand back
 * autoreleased objects, and updateContent is the only place the lines are drawn.
 */
#include "parents/LocalLabel.h"

#include <new>

LocalLabel::LocalLabel(cocos2d::TextHAlignment hAlignment, cocos2d::TextVAlignment vAlignment)
    : cocos2d::Label(hAlignment, vAlignment)
{}

LocalLabel* LocalLabel::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                      const cocos2d::Size& dimensions, cocos2d::TextHAlignment hAlignment,
                                      cocos2d::TextVAlignment vAlignment)
{
    auto* label = new (std::nothrow) LocalLabel(hAlignment, vAlignment);
    // When initWithTTF fails, the half-made label is deleted rather than autoreleased, so the
    // caller gets null and nothing is left behind.
    if (!label || !label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

LocalLabel* LocalLabel::createWithSystemFont(const std::string& text, const std::string& font, float fontSize)
{
    // This path has no init call that can fail, so only a failed allocation gives null; the
    // alignment is fixed to left and top.
    auto* label = new (std::nothrow) LocalLabel(cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::TOP);
    if (!label) return nullptr;
    label->setSystemFontName(font);
    label->setSystemFontSize(fontSize);
    label->setString(text);
    label->autorelease();
    return label;
}

void LocalLabel::updateContent()
{
    // Layout is lazy and asked for often; the lines are redrawn only when the text was laid out anew.
    const bool relaidOut = _contentDirty;
    // The flag must be read before the base call, because the engine's layout clears
    // _contentDirty.
    cocos2d::Label::updateContent();
    if (relaidOut) drawUnderlines(1.0f / 16.0f, 0.01f);
}
