#pragma once
#include "2d/CCNode.h"

NS_CC_BEGIN

// The root of a scene graph the Director runs. Its position is its bottom-left corner and its
// size is the window's.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    std::string getDescription() const override;

    Scene();
    ~Scene() override;
    bool init() override;
    bool initWithSize(const Size& size);
};

NS_CC_END
