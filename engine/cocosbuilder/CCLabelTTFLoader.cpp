/*
 * Maps the editor's TTF label properties onto an engine Label in a system font: font name, text,
 * font size, both alignments and dimensions. Each handler matches one or two property names. Any
 * other name goes straight to NodeLoader's handler of the same type.
 */
#include "cocosbuilder/CCLabelTTFLoader.h"

#include <cstring>

using namespace cocos2d;

namespace cocosbuilder {

void LabelTTFLoader::onHandlePropTypeFontTTF(Node* node, Node* parent, const char* propertyName, const char* fontTTF,
                                             CCBReader* reader)
{
    if (strcmp(propertyName, "fontName") == 0) {
        typed(node)->setSystemFontName(fontTTF);
    } else {
        NodeLoader::onHandlePropTypeFontTTF(node, parent, propertyName, fontTTF, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeText(Node* node, Node* parent, const char* propertyName, const char* text,
                                          CCBReader* reader)
{
    if (strcmp(propertyName, "string") == 0) {
        typed(node)->setString(text);
    } else {
        NodeLoader::onHandlePropTypeText(node, parent, propertyName, text, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeFloatScale(Node* node, Node* parent, const char* propertyName, float floatScale,
                                                CCBReader* reader)
{
    // floatScale already carries the resolution factor of its scale type, because
    // NodeLoader::dispatch multiplies it in before this call.
    if (strcmp(propertyName, "fontSize") == 0) {
        typed(node)->setSystemFontSize(floatScale);
    } else {
        NodeLoader::onHandlePropTypeFloatScale(node, parent, propertyName, floatScale, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* propertyName,
                                                    int integerLabeled, CCBReader* reader)
{
    // 0 left / top, 1 centre, 2 right / bottom; other values keep the label as it is.
    bool known = integerLabeled >= 0 && integerLabeled <= 2;
    // An out-of-range value such as 3 is dropped here with no log line and never reaches
    // NodeLoader.
    if (strcmp(propertyName, "horizontalAlignment") == 0) {
        if (known) {
            // The cast relies on 0, 1 and 2 lining up with the engine's left, centre and right
            // enumerators in that order; the vertical cast below relies on the same for top,
            // centre and bottom.
            typed(node)->setHorizontalAlignment(static_cast<TextHAlignment>(integerLabeled));
        }
    } else if (strcmp(propertyName, "verticalAlignment") == 0) {
        if (known) {
            typed(node)->setVerticalAlignment(static_cast<TextVAlignment>(integerLabeled));
        }
    } else {
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, integerLabeled, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* propertyName, Size size,
                                          CCBReader* reader)
{
    // The size arrives already converted by getAbsoluteSize, so a percent size type gives points
    // of the parent's content size, not percentages.
    if (strcmp(propertyName, "dimensions") == 0) {
        typed(node)->setDimensions(size.width, size.height);
    } else {
        NodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
    }
}

}  // namespace cocosbuilder
