#pragma once
// A node with a second, private list of children: the parts a widget is drawn with (images,
// title). They are drawn between the user children below zero and those at zero or above, do not
// show up in getChildren(), and always take the node's displayed colour and opacity.
#include "2d/CCNode.h"

NS_CC_BEGIN

class ProtectedNode : public Node {
public:
    static ProtectedNode* create();

    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    virtual Node* getProtectedChildByTag(int tag);
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    virtual void sortAllProtectedChildren();
    const Vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void cleanup() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void disableCascadeColor() override;
    void disableCascadeOpacity() override;

protected:
    ProtectedNode() = default;
    ~ProtectedNode() override;

    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty = false;
};

NS_CC_END
