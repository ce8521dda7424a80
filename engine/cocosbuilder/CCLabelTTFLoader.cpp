#include "cocosbuilder/CCLabelTTFLoader.h"

#include <cstring>

using namespace cocos2d;

namespace cocosbuilder {

namespace {

Label* labelOf(Node* node)
{
    return static_cast<Label*>(node);
}

}  // namespace

void LabelTTFLoader::onHandlePropTypeColor3(Node* node, Node* parent, const char* propertyName, Color3B color,
                                            CCBReader* reader)
{
    if (strcmp(propertyName, "color") == 0) {
        node->setColor(color);
    } else {
        NodeLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeByte(Node* node, Node* parent, const char* propertyName, unsigned char byte,
                                          CCBReader* reader)
{
    if (strcmp(propertyName, "opacity") == 0) {
        node->setOpacity(byte);
    } else {
        NodeLoader::onHandlePropTypeByte(node, parent, propertyName, byte, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const char* propertyName,
                                               BlendFunc blendFunc, CCBReader* reader)
{
    if (strcmp(propertyName, "blendFunc") == 0) {
        labelOf(node)->setBlendFunc(blendFunc);
    } else {
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeFontTTF(Node* node, Node* parent, const char* propertyName,
                                             const char* fontTTF, CCBReader* reader)
{
    if (strcmp(propertyName, "fontName") == 0) {
        labelOf(node)->setSystemFontName(fontTTF);
    } else {
        NodeLoader::onHandlePropTypeFontTTF(node, parent, propertyName, fontTTF, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeText(Node* node, Node* parent, const char* propertyName, const char* text,
                                          CCBReader* reader)
{
    if (strcmp(propertyName, "string") == 0) {
        labelOf(node)->setString(text);
    } else {
        NodeLoader::onHandlePropTypeText(node, parent, propertyName, text, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeFloatScale(Node* node, Node* parent, const char* propertyName,
                                                float floatScale, CCBReader* reader)
{
    if (strcmp(propertyName, "fontSize") == 0) {
        labelOf(node)->setSystemFontSize(floatScale);
    } else {
        NodeLoader::onHandlePropTypeFloatScale(node, parent, propertyName, floatScale, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* propertyName,
                                                    int integerLabeled, CCBReader* reader)
{
    // 0 left / top, 1 centre, 2 right / bottom; other values keep the label as it is.
    bool known = integerLabeled >= 0 && integerLabeled <= 2;
    if (strcmp(propertyName, "horizontalAlignment") == 0) {
        if (known) {
            labelOf(node)->setHorizontalAlignment(static_cast<TextHAlignment>(integerLabeled));
        }
    } else if (strcmp(propertyName, "verticalAlignment") == 0) {
        if (known) {
            labelOf(node)->setVerticalAlignment(static_cast<TextVAlignment>(integerLabeled));
        }
    } else {
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, integerLabeled, reader);
    }
}

void LabelTTFLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* propertyName, Size size,
                                          CCBReader* reader)
{
    if (strcmp(propertyName, "dimensions") == 0) {
        labelOf(node)->setDimensions(size.width, size.height);
    } else {
        NodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
    }
}

}  // namespace cocosbuilder
