#pragma once
// Writes scene files (version 5) from a node graph described in memory. Needs no Director or
// any other engine object, so tools can use it directly.
//
//     using cocosbuilder::CCBWriter;
//     CCBWriter::NodeDesc root("GameScene");                 // class name as the reader looks it up
//     root.setContentSize(100, 100, cocosbuilder::SizeType::PERCENT);
//     CCBWriter::NodeDesc& bg = root.addChild(CCBWriter::NodeDesc("CCSprite"));
//     bg.setSpriteFrame("pack1.plist", "g1-l1-bg.png");      // sheet "" = a plain image file
//     bg.setPosition(50, 50, cocosbuilder::PositionType::PERCENT);
//     bg.setTag(7);
//     bg.assignToDocumentRoot("bg");                          // onAssignCCBMemberVariable(root, "bg", bg)
//     std::vector<uint8_t> bytes = CCBWriter::write(root);
//
// Properties are written in the order they were added; the reader applies them in that order
// (so set a sprite's frame before anything that depends on its size). Any property type can be
// added with NodeDesc::addProperty(type, name, value), value fields as described in
// CCBDocument.h. Timelines: NodeDesc::addKeyframe(sequenceId, "position", PropertyType::POSITION,
// time, value) plus a SequenceDesc in a Document (write(const Document&)); animated properties
// also need their plain property on the node (the reader falls back to it).
//
// A description the format cannot hold (wrong value fields for a type, a string longer than
// 65535 bytes or containing NUL, a keyframe on a type that cannot be keyed, an easing or enum
// out of range) throws std::invalid_argument naming the node and property.

#include <cstdint>
#include <vector>

#include "cocosbuilder/CCBDocument.h"

namespace cocosbuilder {

class CCBWriter {
public:
    using NodeDesc = CCBNodeDesc;
    using Document = CCBDocument;
    using SequenceDesc = CCBSequenceDesc;
    using CallbackKeyDesc = CCBCallbackKeyDesc;
    using SoundKeyDesc = CCBSoundKeyDesc;
    using Value = CCBValue;

    // A file with no sequences whose root is `root`.
    static std::vector<uint8_t> write(const NodeDesc& root);
    static std::vector<uint8_t> write(const Document& document);
};

}  // namespace cocosbuilder
