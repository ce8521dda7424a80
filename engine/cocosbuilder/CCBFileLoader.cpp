/*
 * Defines a node that holds a retained reference to another node, and a loader that routes the
 * "ccbFile" property into it.
 */
#include "cocosbuilder/CCBFileLoader.h"

#include <cstring>
#include <new>

namespace cocosbuilder {

CCBFile* CCBFile::create()
{
    // nothrow new yields null on allocation failure; an object whose init fails is deleted, and a
    // successful one is autoreleased.
    auto* file = new (std::nothrow) CCBFile();
    if (file != nullptr && file->init()) {
        file->autorelease();
        return file;
    }
    delete file;
    return nullptr;
}

CCBFile::~CCBFile() { CC_SAFE_RELEASE(_CCBFileNode); }

void CCBFile::setCCBFileNode(cocos2d::Node* node)
{
    // Retaining before releasing keeps a node alive when it is set again while already held.
    CC_SAFE_RETAIN(node);
    CC_SAFE_RELEASE(_CCBFileNode);
    _CCBFileNode = node;
}

void CCBFileLoader::onHandlePropTypeCCBFile(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                            cocos2d::Node* ccbFileNode, CCBReader* reader)
{
    // Other CCBFile-typed property names fall through to the base loader's handling.
    if (strcmp(propertyName, "ccbFile") == 0) {
        typed(node)->setCCBFileNode(ccbFileNode);
    } else {
        NodeLoader::onHandlePropTypeCCBFile(node, parent, propertyName, ccbFileNode, reader);
    }
}

}  // namespace cocosbuilder
