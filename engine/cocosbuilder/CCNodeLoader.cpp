/*
 * Turns each decoded property of a scene file into calls on an engine node. loadNode resets the
 * collected custom values and creates the node; parseProperty hands each property to dispatch.
 * Dispatch converts the raw value fields (type codes in ints, numbers in floats, names in strings)
 * into engine types and routes them to the onHandlePropType handler for that type. The base
 * handlers set the properties every node has, keep floats, strings and unknown integers and checks
 * in _customProperties, and log the rest. Subclass loaders override handlers and fall back to
 * these for names they do not know.
 */
#include "cocosbuilder/CCNodeLoader.h"

#include <cstring>

#include "2d/CCNode.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "cocosbuilder/CCBAnimationManager.h"
#include "cocosbuilder/CCBReader.h"
#include "cocosbuilder/CCBResourceLookup.h"
#include "cocosbuilder/CCBSelectorResolver.h"
#include "cocosbuilder/CCNode+CCBRelativePositioning.h"

using namespace cocos2d;

namespace cocosbuilder {

namespace {

// Returns what follows the last '/', so "anims/walk.plist" gives "walk.plist"; a path with no
// slash comes back whole.
std::string lastPathComponent(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Size containerOf(Node* parent, CCBReader* reader)
{
    // Relative positions and sizes refer to the parent's content size at the moment the property
    // is read, so that size must already hold its final value. A root node with no parent uses the
    // reader's root container size.
    return parent ? parent->getContentSize() : reader->getRootContainerSize();
}

// Asks the target first, then the reader's own resolver with the same target.
template <typename Handler, typename Ask>
Handler resolveSelector(Ref* target, const std::string& selector, CCBReader* reader, Ask ask)
{
    Handler handler = nullptr;
    // A target that is itself a resolver is asked first; the dynamic_cast gives null for any other
    // Ref.
    if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target)) {
        handler = ask(resolver);
    }
    // The reader's resolver is asked with the same target object, not with itself.
    if (handler == nullptr && reader->getCCBSelectorResolver() != nullptr) {
        handler = ask(reader->getCCBSelectorResolver());
    }
    // A failed lookup is logged with the current file name, and the handler stays null.
    if (handler == nullptr) {
        log("CCBReader: %s: no method found for selector \"%s\"", reader->getCurrentFileName().c_str(),
            selector.c_str());
    }
    return handler;
}

// Common checks of both callback property types; null when nothing is to be bound.
Ref* callbackTarget(const CCBPropertyDesc& property, CCBReader* reader)
{
    // Callback values keep the selector name in strings[0] and the target type code in ints[0].
    const std::string& selector = property.value.strings[0];
    uint32_t targetType = static_cast<uint32_t>(property.value.ints[0]);
    // No target type, or a reader under script control, means nothing is bound and nothing is
    // logged.
    if (targetType == static_cast<uint32_t>(TargetType::NONE) || reader->isJSControlled()) {
        return nullptr;
    }
    // The reader's animation manager maps the target type code to an object; a null result is
    // logged below.
    Ref* target = reader->getAnimationManager()->getTarget(targetType);
    if (selector.empty() || target == nullptr) {
        log("CCBReader: %s: callback \"%s\" of \"%s\" has no %s", reader->getCurrentFileName().c_str(),
            selector.c_str(), property.name.c_str(), selector.empty() ? "selector name" : "target");
        return nullptr;
    }
    return target;
}

}  // namespace

Node* NodeLoader::loadNode(Node* parent, CCBReader* reader)
{
    // Custom values from a node this loader built earlier are dropped first, so only the new
    // node's properties collect here.
    _customProperties.clear();
    return createNode(parent, reader);
}

// The default ignores parent and reader and makes a plain Node.
Node* NodeLoader::createNode(Node*, CCBReader*) { return Node::create(); }

SpriteFrame* NodeLoader::resolveSpriteFrame(const std::string& sheet, const std::string& frame, CCBReader* reader)
{
    // The reader is passed to the lookup, so any path handling of the sheet and frame names
    // happens there, not here.
    return asSpriteFrame(lookUpSpriteFrame(sheet, frame, reader));
}

void NodeLoader::parseProperty(Node* node, Node* parent, const CCBPropertyDesc& property, bool apply, CCBReader* reader)
{
    dispatch(node, parent, property, apply, reader);
}

void NodeLoader::dispatch(Node* node, Node* parent, const CCBPropertyDesc& property, bool apply, CCBReader* reader)
{
    // Value fields by type: ints[0] holds the unit or type code for positions, sizes and scales,
    // floats hold the numbers, and strings hold names and paths.
    const CCBValue& v = property.value;
    const char* name = property.name.c_str();
    const std::string& rootPath = reader->getCCBRootPath();
    // A type with no case here does nothing. For several types the value is converted even when
    // apply is false, so sprite frame and texture lookups and size-type log lines still happen for
    // properties that are not applied.
    switch (property.type) {
    case PropertyType::POSITION: {
        // Example: ints[0] = PERCENT, floats (50, 50) and a parent of 200 by 100 give (100, 50).
        Vec2 position = getAbsolutePosition(Vec2(v.floats[0], v.floats[1]), static_cast<uint32_t>(v.ints[0]),
                                            containerOf(parent, reader));
        if (apply) {
            onHandlePropTypePosition(node, parent, name, position, reader);
        }
        break;
    }
    case PropertyType::SIZE: {
        Size size = getAbsoluteSize(Size(v.floats[0], v.floats[1]), static_cast<uint32_t>(v.ints[0]),
                                    containerOf(parent, reader), property.name);
        if (apply) {
            onHandlePropTypeSize(node, parent, name, size, reader);
        }
        break;
    }
    case PropertyType::POINT:
        if (apply) {
            onHandlePropTypePoint(node, parent, name, Vec2(v.floats[0], v.floats[1]), reader);
        }
        break;
    case PropertyType::POINT_LOCK:
        if (apply) {
            onHandlePropTypePointLock(node, parent, name, Vec2(v.floats[0], v.floats[1]), reader);
        }
        break;
    case PropertyType::SCALE_LOCK: {
        // Both axes share one type code, so a multiply-resolution scale of (1, 1) with resolution
        // scale 2 gives (2, 2).
        float factor = scaleFactorFor(static_cast<uint32_t>(v.ints[0]));
        float scale[2] = {v.floats[0] * factor, v.floats[1] * factor};
        if (apply) {
            onHandlePropTypeScaleLock(node, parent, name, scale, reader);
        }
        break;
    }
    case PropertyType::DEGREES:
        if (apply) {
            onHandlePropTypeDegrees(node, parent, name, v.floats[0], reader);
        }
        break;
    case PropertyType::INTEGER:
        if (apply) {
            onHandlePropTypeInteger(node, parent, name, static_cast<int>(v.ints[0]), reader);
        }
        break;
    case PropertyType::FLOAT:
        if (apply) {
            onHandlePropTypeFloat(node, parent, name, v.floats[0], reader);
        }
        break;
    case PropertyType::FLOAT_VAR: {
        float pair[2] = {v.floats[0], v.floats[1]};
        if (apply) {
            onHandlePropTypeFloatVar(node, parent, name, pair, reader);
        }
        break;
    }
    case PropertyType::CHECK:
        if (apply) {
            // Any nonzero integer counts as checked.
            onHandlePropTypeCheck(node, parent, name, v.ints[0] != 0, reader);
        }
        break;
    case PropertyType::SPRITEFRAME: {
        SpriteFrame* frame = resolveSpriteFrame(v.strings[0], v.strings[1], reader);
        if (apply) {
            onHandlePropTypeSpriteFrame(node, parent, name, frame, reader);
        }
        break;
    }
    case PropertyType::TEXTURE: {
        // An empty name gives a null texture without any lookup; otherwise the name is taken
        // relative to the reader's root path.
        Texture2D* texture = v.strings[0].empty() ? nullptr : lookUpTexture(rootPath + v.strings[0]);
        if (apply) {
            onHandlePropTypeTexture(node, parent, name, texture, reader);
        }
        break;
    }
    case PropertyType::BYTE:
        if (apply) {
            // Values outside 0..255 keep only their low byte, so 300 becomes 44 and -1 becomes
            // 255.
            onHandlePropTypeByte(node, parent, name, static_cast<unsigned char>(v.ints[0]), reader);
        }
        break;
    case PropertyType::COLOR3:
        if (apply) {
            // Each channel is cut to its low byte in the same way as a BYTE value.
            Color3B color(static_cast<uint8_t>(v.ints[0]), static_cast<uint8_t>(v.ints[1]),
                          static_cast<uint8_t>(v.ints[2]));
            onHandlePropTypeColor3(node, parent, name, color, reader);
        }
        break;
    case PropertyType::COLOR4F_VAR: {
        // Eight floats: the first colour in floats 0 to 3 and the second in 4 to 7, each in r, g,
        // b, a order.
        Color4F colors[2] = {Color4F(v.floats[0], v.floats[1], v.floats[2], v.floats[3]),
                             Color4F(v.floats[4], v.floats[5], v.floats[6], v.floats[7])};
        if (apply) {
            onHandlePropTypeColor4FVar(node, parent, name, colors, reader);
        }
        break;
    }
    case PropertyType::FLIP: {
        bool flip[2] = {v.ints[0] != 0, v.ints[1] != 0};
        if (apply) {
            onHandlePropTypeFlip(node, parent, name, flip, reader);
        }
        break;
    }
    case PropertyType::BLEND_MODE:
        if (apply) {
            // ints[0] is the source factor and ints[1] the destination, in BlendFunc's field
            // order.
            BlendFunc blend{static_cast<unsigned int>(v.ints[0]), static_cast<unsigned int>(v.ints[1])};
            onHandlePropTypeBlendFunc(node, parent, name, blend, reader);
        }
        break;
    case PropertyType::FNT_FILE:
        if (apply) {
            // The joined path is a temporary, so its c_str() stays valid only during this call; a
            // handler that keeps the name must copy it.
            onHandlePropTypeFntFile(node, parent, name, (rootPath + v.strings[0]).c_str(), reader);
        }
        break;
    case PropertyType::TEXT:
        if (apply) {
            onHandlePropTypeText(node, parent, name, v.strings[0].c_str(), reader);
        }
        break;
    case PropertyType::FONT_TTF:
        if (apply) {
            onHandlePropTypeFontTTF(node, parent, name, v.strings[0].c_str(), reader);
        }
        break;
    case PropertyType::STRING:
        if (apply) {
            onHandlePropTypeString(node, parent, name, v.strings[0].c_str(), reader);
        }
        break;
    case PropertyType::INTEGER_LABELED:
        if (apply) {
            onHandlePropTypeIntegerLabeled(node, parent, name, static_cast<int>(v.ints[0]), reader);
        }
        break;
    case PropertyType::BLOCK: {
        // A callback that is not applied skips target lookup and selector resolution entirely, so
        // nothing is logged.
        if (!apply) {
            break;
        }
        BlockData block;
        block._target = callbackTarget(property, reader);
        if (block._target != nullptr) {
            const std::string& selector = v.strings[0];
            block.mSELMenuHandler =
                resolveSelector<SEL_MenuHandler>(block._target, selector, reader, [&](CCBSelectorResolver* resolver) {
                    return resolver->onResolveCCBCCMenuItemSelector(block._target, selector.c_str());
                });
        }
        // The block is passed only when a menu handler was found. It is a local, so a handler must
        // copy anything it keeps.
        onHandlePropTypeBlock(node, parent, name, block.mSELMenuHandler ? &block : nullptr, reader);
        break;
    }
    case PropertyType::BLOCK_CONTROL: {
        if (!apply) {
            break;
        }
        BlockControlData block;
        block._target = callbackTarget(property, reader);
        // The control event mask from ints[1] is stored even when no target is found.
        block.mControlEvents = static_cast<extension::Control::EventType>(v.ints[1]);
        if (block._target != nullptr) {
            const std::string& selector = v.strings[0];
            block.mSELControlHandler = resolveSelector<extension::Control::Handler>(
                block._target, selector, reader, [&](CCBSelectorResolver* resolver) {
                    return resolver->onResolveCCBCCControlSelector(block._target, selector.c_str());
                });
        }
        // Same rule as BLOCK: the pointer is null unless a control handler was resolved, and the
        // block lives only for this call.
        onHandlePropTypeBlockControl(node, parent, name, block.mSELControlHandler ? &block : nullptr, reader);
        break;
    }
    case PropertyType::ANIMATION:
        if (apply) {
            // Named animations come from the animation cache, which scene files of this game
            // never fill; the names are reduced as the editor means them and logged.
            log("CCBReader: %s: animation \"%s\" of \"%s\" is not available", reader->getCurrentFileName().c_str(),
                lastPathComponent(v.strings[1]).c_str(), lastPathComponent(v.strings[0]).c_str());
            // The handler always gets a null animation, so any loader that accepts animations must
            // cope with null.
            onHandlePropTypeAnimation(node, parent, name, nullptr, reader);
        }
        break;
    case PropertyType::CCB_FILE:
        if (apply) {
            // The sub-file is read only when the property is applied, and this node's parent is
            // passed on to the reader.
            onHandlePropTypeCCBFile(node, parent, name, reader->readSubFile(v.strings[0], parent), reader);
        }
        break;
    case PropertyType::FLOAT_SCALE:
        if (apply) {
            // Example: floats[0] = 12 with a multiply-resolution code and resolution scale 2 gives
            // 24; any other code leaves 12.
            float value = v.floats[0] * scaleFactorFor(static_cast<uint32_t>(v.ints[0]));
            onHandlePropTypeFloatScale(node, parent, name, value, reader);
        }
        break;
    case PropertyType::FLOAT_XY: {
        float pair[2] = {v.floats[0], v.floats[1]};
        if (apply) {
            onHandlePropTypeFloatXY(node, parent, name, pair, reader);
        }
        break;
    }
    }
}

void NodeLoader::logUnexpectedProperty(Node* node, const char* propertyName, const char* typeName)
{
    (void)node;
    // The node is not used, so the log line names only the type and property, not which node or
    // file.
    log("CCBReader: unexpected %s property \"%s\" for this node class; ignored", typeName, propertyName);
}

// --- the properties every node has ---

void NodeLoader::onHandlePropTypePosition(Node* node, Node*, const char* propertyName, Vec2 position, CCBReader*)
{
    // Positions arrive here already in points from getAbsolutePosition.
    if (strcmp(propertyName, "position") == 0) {
        node->setPosition(position);
    } else {
        logUnexpectedProperty(node, propertyName, "Position");
    }
}

void NodeLoader::onHandlePropTypePoint(Node* node, Node*, const char* propertyName, Vec2 point, CCBReader*)
{
    if (strcmp(propertyName, "anchorPoint") == 0) {
        node->setAnchorPoint(point);
    } else {
        logUnexpectedProperty(node, propertyName, "Point");
    }
}

void NodeLoader::onHandlePropTypePointLock(Node* node, Node*, const char* propertyName, Vec2, CCBReader*)
{
    // No node property takes a locked point in the base, so every call is logged.
    logUnexpectedProperty(node, propertyName, "PointLock");
}

void NodeLoader::onHandlePropTypeSize(Node* node, Node*, const char* propertyName, Size size, CCBReader*)
{
    if (strcmp(propertyName, "contentSize") == 0) {
        node->setContentSize(size);
    } else {
        logUnexpectedProperty(node, propertyName, "Size");
    }
}

void NodeLoader::onHandlePropTypeScaleLock(Node* node, Node*, const char* propertyName, float* scaleLock, CCBReader*)
{
    if (strcmp(propertyName, "scale") == 0) {
        // Both values already include the resolution factor applied in dispatch.
        node->setScaleX(scaleLock[0]);
        node->setScaleY(scaleLock[1]);
    } else {
        logUnexpectedProperty(node, propertyName, "ScaleLock");
    }
}

void NodeLoader::onHandlePropTypeFloat(Node*, Node*, const char* propertyName, float value, CCBReader*)
{
    // Every float becomes a custom value under its name; a later property with the same name
    // replaces the earlier value.
    _customProperties[propertyName] = Value(value);
}

void NodeLoader::onHandlePropTypeDegrees(Node* node, Node*, const char* propertyName, float degrees, CCBReader*)
{
    // rotationX and rotationY map to the rotation skew setters, not to a 3D rotation.
    if (strcmp(propertyName, "rotation") == 0) {
        node->setRotation(degrees);
    } else if (strcmp(propertyName, "rotationX") == 0) {
        node->setRotationSkewX(degrees);
    } else if (strcmp(propertyName, "rotationY") == 0) {
        node->setRotationSkewY(degrees);
    } else {
        logUnexpectedProperty(node, propertyName, "Degrees");
    }
}

void NodeLoader::onHandlePropTypeFloatScale(Node* node, Node*, const char* propertyName, float, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "FloatScale");
}

void NodeLoader::onHandlePropTypeInteger(Node* node, Node*, const char* propertyName, int integer, CCBReader*)
{
    if (strcmp(propertyName, "tag") == 0) {
        node->setTag(integer);
    } else {
        // Integers other than tag are kept as custom values rather than logged.
        _customProperties[propertyName] = Value(integer);
    }
}

void NodeLoader::onHandlePropTypeIntegerLabeled(Node* node, Node*, const char* propertyName, int, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "IntegerLabeled");
}

void NodeLoader::onHandlePropTypeFloatVar(Node* node, Node*, const char* propertyName, float*, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "FloatVar");
}

void NodeLoader::onHandlePropTypeFloatXY(Node* node, Node*, const char* propertyName, float* floatXY, CCBReader*)
{
    if (strcmp(propertyName, "skew") == 0) {
        node->setSkewX(floatXY[0]);
        node->setSkewY(floatXY[1]);
    } else {
        logUnexpectedProperty(node, propertyName, "FloatXY");
    }
}

void NodeLoader::onHandlePropTypeCheck(Node* node, Node*, const char* propertyName, bool check, CCBReader*)
{
    if (strcmp(propertyName, "visible") == 0) {
        node->setVisible(check);
    } else if (strcmp(propertyName, "ignoreAnchorPointForPosition") == 0) {
        node->setIgnoreAnchorPointForPosition(check);
    } else {
        // Unknown checks are kept as custom values; LayerLoader intercepts its input switches
        // before they reach here.
        _customProperties[propertyName] = Value(check);
    }
}

void NodeLoader::onHandlePropTypeSpriteFrame(Node* node, Node*, const char* propertyName, SpriteFrame*, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "SpriteFrame");
}

void NodeLoader::onHandlePropTypeAnimation(Node* node, Node*, const char* propertyName, Animation*, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "Animation");
}

void NodeLoader::onHandlePropTypeTexture(Node* node, Node*, const char* propertyName, Texture2D*, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "Texture");
}

void NodeLoader::onHandlePropTypeByte(Node* node, Node*, const char* propertyName, unsigned char, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "Byte");
}

void NodeLoader::onHandlePropTypeColor3(Node* node, Node*, const char* propertyName, Color3B, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "Color3");
}

void NodeLoader::onHandlePropTypeColor4FVar(Node* node, Node*, const char* propertyName, Color4F*, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "Color4FVar");
}

void NodeLoader::onHandlePropTypeFlip(Node* node, Node*, const char* propertyName, bool*, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "Flip");
}

void NodeLoader::onHandlePropTypeBlendFunc(Node* node, Node*, const char* propertyName, BlendFunc, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "Blendmode");
}

void NodeLoader::onHandlePropTypeFntFile(Node* node, Node*, const char* propertyName, const char*, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "FntFile");
}

void NodeLoader::onHandlePropTypeString(Node*, Node*, const char* propertyName, const char* string, CCBReader*)
{
    // Strings are stored as custom values, unlike Text and FontTTF, which are logged unless a
    // subclass handles them.
    _customProperties[propertyName] = Value(string);
}

void NodeLoader::onHandlePropTypeText(Node* node, Node*, const char* propertyName, const char*, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "Text");
}

void NodeLoader::onHandlePropTypeFontTTF(Node* node, Node*, const char* propertyName, const char*, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "FontTTF");
}

void NodeLoader::onHandlePropTypeBlock(Node* node, Node*, const char* propertyName, BlockData*, CCBReader*)
{
    // Called with a null block when no handler was resolved; the base logs in either case.
    logUnexpectedProperty(node, propertyName, "Block");
}

void NodeLoader::onHandlePropTypeBlockControl(Node* node, Node*, const char* propertyName, BlockControlData*,
                                              CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "BlockControl");
}

void NodeLoader::onHandlePropTypeCCBFile(Node* node, Node*, const char* propertyName, Node*, CCBReader*)
{
    logUnexpectedProperty(node, propertyName, "CCBFile");
}

}  // namespace cocosbuilder
