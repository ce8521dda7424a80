/*
 * Declares NodeLoader, the reference-counted base that each node class's loader extends, and the
 * macros that generate those loaders' factory functions and createNode overrides. One loader
 * object is shared by every node of its class, so the state it keeps, such as the custom-property
 * map, always describes the most recently loaded node. Handlers receive values that are already
 * resolved. Multi-part values arrive as pointers, and sprite frames, textures and sub-file nodes
 * may arrive null. A subclass overrides only the property types it uses. BlockData and
 * BlockControlData carry resolved callbacks into the two Block handlers.
 */
#pragma once
// Creates the node of one class named in a scene file and applies the file's properties to
// it. Each property reaches the handler of its type (onHandlePropTypePosition, ...), which
// looks at the name; a subclass handles its own names and passes the rest to its parent
// class, ending here with the properties every node has.

#include <new>
#include <string>

#include "base/CCRef.h"
#include "base/CCValue.h"
#include "base/ccTypes.h"
#include "cocosbuilder/CCBDocument.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "math/CCGeometry.h"

namespace cocos2d {
// Only pointers to these types appear below, so forward declarations are enough here.
class Node;
class SpriteFrame;
class Texture2D;
class Animation;
}  // namespace cocos2d

namespace cocosbuilder {

// Every handler takes the reader only by pointer, so its full definition is not needed in this
// header.
class CCBReader;

// Expands inside a class to a static factory that uses nothrow new and then autorelease. The
// caller gets an object owned by the current autorelease pool and must retain it to keep it. On
// allocation failure it returns null without throwing, and it never calls init().
#define CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(T, METHOD)                                                            \
    static T* METHOD()                                                                                                 \
    {                                                                                                                  \
        T* ptr = new (std::nothrow) T();                                                                               \
        if (ptr != nullptr) {                                                                                          \
            ptr->autorelease();                                                                                        \
        }                                                                                                              \
        return ptr;                                                                                                    \
    }

// Like the macro above, but it calls init() before autoreleasing. An object whose init() fails is
// deleted directly rather than autoreleased, and null is returned. Deleting a null pointer does
// nothing, so allocation failure takes the same exit.
#define CCB_STATIC_NEW_AUTORELEASE_OBJECT_WITH_INIT_METHOD(T, METHOD)                                                  \
    static T* METHOD()                                                                                                 \
    {                                                                                                                  \
        T* ptr = new (std::nothrow) T();                                                                               \
        if (ptr != nullptr && ptr->init()) {                                                                           \
            ptr->autorelease();                                                                                        \
            return ptr;                                                                                                \
        }                                                                                                              \
        delete ptr;                                                                                                    \
        return nullptr;                                                                                                \
    }

// Generates a createNode override that ignores parent and reader and returns T::create().
// Overriding NodeLoader::createNode with a T* return type compiles only when T derives from
// cocos2d::Node.
#define CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(T)                                                             \
    virtual T* createNode(cocos2d::Node*, cocosbuilder::CCBReader*) { return T::create(); }

// Leaves createNode pure, so the class using this macro is abstract and every concrete subclass
// must create the node itself.
#define CCB_PURE_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(T)                                                        \
    virtual T* createNode(cocos2d::Node*, cocosbuilder::CCBReader*) = 0;

// A menu callback resolved from a Block property.
struct BlockData {
    // A member-function pointer to be invoked on _target; both fields start null.
    cocos2d::SEL_MenuHandler mSELMenuHandler = nullptr;
    cocos2d::Ref* _target = nullptr;
};

// A control callback resolved from a BlockControl property.
struct BlockControlData {
    cocos2d::extension::Control::Handler mSELControlHandler = nullptr;
    cocos2d::Ref* _target = nullptr;
    // The control events the handler is attached to; TOUCH_DOWN when nothing else is set.
    cocos2d::extension::Control::EventType mControlEvents = cocos2d::extension::Control::EventType::TOUCH_DOWN;
};

// Derives from Ref so that NodeLoaderLibrary can hold it through retain and release.
class NodeLoader : public cocos2d::Ref {
public:
    NodeLoader() = default;
    ~NodeLoader() override = default;

    // Returns an autoreleased loader, or null if allocation fails.
    // NodeLoaderLibrary::registerNodeLoader retains it, which keeps a registered loader alive
    // after the pool drains.
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(NodeLoader, loader)

    // Makes the node for one record; the custom properties of the previous node are dropped
    // (a loader serves every node of its class).
    virtual cocos2d::Node* loadNode(cocos2d::Node* parent, CCBReader* reader);

    // Converts one property record and hands it to the handler of its type. `apply` is false
    // for records of another platform: their values are still resolved, then dropped.
    virtual void parseProperty(cocos2d::Node* node, cocos2d::Node* parent, const CCBPropertyDesc& property, bool apply,
                               CCBReader* reader);

    // Integers, floats, booleans and strings no handler claimed, for the node just loaded.
    virtual cocos2d::ValueMap& getCustomProperties() { return _customProperties; }

    // What a property value becomes once positions, sizes and scales are resolved; shared
    // with timelines, which resolve their keys the same way.
    static cocos2d::SpriteFrame* resolveSpriteFrame(const std::string& sheet, const std::string& frame,
                                                    CCBReader* reader);

protected:
    // Subclasses override this with a covariant return type, as Scale9SpriteLoader does with
    // Scale9Sprite*, or use the macros above.
    virtual cocos2d::Node* createNode(cocos2d::Node* parent, CCBReader* reader);

    // Every handler follows one pattern. An override compares propertyName with strcmp, applies
    // the names it knows and passes any other name to NodeLoader's version of the same handler.
    virtual void onHandlePropTypePosition(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                          cocos2d::Vec2 position, CCBReader* reader);
    virtual void onHandlePropTypePoint(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                       cocos2d::Vec2 point, CCBReader* reader);
    virtual void onHandlePropTypePointLock(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                           cocos2d::Vec2 pointLock, CCBReader* reader);
    virtual void onHandlePropTypeSize(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                      cocos2d::Size size, CCBReader* reader);
    // Receives a pointer into the converted value rather than a single float.
    virtual void onHandlePropTypeScaleLock(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                           float* scaleLock, CCBReader* reader);
    virtual void onHandlePropTypeFloat(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                       float value, CCBReader* reader);
    virtual void onHandlePropTypeDegrees(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                         float degrees, CCBReader* reader);
    virtual void onHandlePropTypeFloatScale(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                            float floatScale, CCBReader* reader);
    virtual void onHandlePropTypeInteger(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                         int integer, CCBReader* reader);
    virtual void onHandlePropTypeIntegerLabeled(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                                int integerLabeled, CCBReader* reader);
    // floatVar[0] is the value and floatVar[1] its variance, which is how ParticleSystemQuadLoader
    // reads them.
    virtual void onHandlePropTypeFloatVar(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                          float* floatVar, CCBReader* reader);
    virtual void onHandlePropTypeFloatXY(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                         float* floatXY, CCBReader* reader);
    virtual void onHandlePropTypeCheck(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, bool check,
                                       CCBReader* reader);
    // spriteFrame can be null; Scale9SpriteLoader logs that case instead of applying it.
    virtual void onHandlePropTypeSpriteFrame(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                             cocos2d::SpriteFrame* spriteFrame, CCBReader* reader);
    virtual void onHandlePropTypeAnimation(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                           cocos2d::Animation* animation, CCBReader* reader);
    // texture can be null; ParticleSystemQuadLoader logs that case and leaves the emitter
    // untextured.
    virtual void onHandlePropTypeTexture(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                         cocos2d::Texture2D* texture, CCBReader* reader);
    virtual void onHandlePropTypeByte(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                      unsigned char byte, CCBReader* reader);
    virtual void onHandlePropTypeColor3(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                        cocos2d::Color3B color, CCBReader* reader);
    // colorVar[0] is the colour and colorVar[1] its variance.
    virtual void onHandlePropTypeColor4FVar(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                            cocos2d::Color4F* colorVar, CCBReader* reader);
    // A pointer to more than one flag, not a single bool.
    virtual void onHandlePropTypeFlip(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, bool* flip,
                                      CCBReader* reader);
    virtual void onHandlePropTypeBlendFunc(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                           cocos2d::BlendFunc blendFunc, CCBReader* reader);
    virtual void onHandlePropTypeFntFile(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                         const char* fntFile, CCBReader* reader);
    virtual void onHandlePropTypeString(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                        const char* string, CCBReader* reader);
    virtual void onHandlePropTypeText(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                      const char* text, CCBReader* reader);
    virtual void onHandlePropTypeFontTTF(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                         const char* fontTTF, CCBReader* reader);
    // blockData points to a BlockData holding the menu handler and its target.
    virtual void onHandlePropTypeBlock(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                       BlockData* blockData, CCBReader* reader);
    // blockControlData points to a BlockControlData that also names the control events.
    virtual void onHandlePropTypeBlockControl(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                              BlockControlData* blockControlData, CCBReader* reader);
    // ccbFileNode is the root node built from another scene file. It can be null, which
    // ScrollViewLoader checks before using it.
    virtual void onHandlePropTypeCCBFile(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                         cocos2d::Node* ccbFileNode, CCBReader* reader);

    // The end of every handler chain: the name was not recognised for this class.
    void logUnexpectedProperty(cocos2d::Node* node, const char* propertyName, const char* typeName);

    // Protected so subclasses can read or fill it. getCustomProperties returns it by reference, so
    // a caller that keeps the reference sees it change when the loader reads the next node of its
    // class.
    cocos2d::ValueMap _customProperties;

private:
    // Not virtual, so subclasses change behaviour through the handlers or by overriding
    // parseProperty, not here.
    void dispatch(cocos2d::Node* node, cocos2d::Node* parent, const CCBPropertyDesc& property, bool apply,
                  CCBReader* reader);
};

}  // namespace cocosbuilder
