#pragma once
// Implemented by nodes (or a global listener given to the reader) that want to know when a
// node and everything below it has been read.

namespace cocos2d {
class Node;
}

namespace cocosbuilder {

class NodeLoader;

class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() {}
    virtual void onNodeLoaded(cocos2d::Node* node, NodeLoader* nodeLoader) = 0;
};

}  // namespace cocosbuilder
