#include "cocosbuilder/CCLayerLoader.h"

#include <cstring>

#include "base/CCConsole.h"

namespace cocosbuilder {

void LayerLoader::onHandlePropTypeCheck(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                        bool check, CCBReader* reader)
{
    // Layers here take input through their own listeners; these switches of the editor only
    // show up in the log.
    for (const char* name : {"isTouchEnabled", "isAccelerometerEnabled", "isMouseEnabled", "isKeyboardEnabled"}) {
        if (strcmp(propertyName, name) == 0) {
            if (check) {
                cocos2d::log("CCBReader: layer property \"%s\" has no effect", propertyName);
            }
            return;
        }
    }
    NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

}  // namespace cocosbuilder
