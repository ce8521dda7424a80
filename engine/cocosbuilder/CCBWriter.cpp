/*
 * Serializes a document into the scene file format: magic bytes, version, the jsControlled flag, a
 * string table, then the sequences and the node tree, which refer to strings only by index.
 * BodyWriter runs twice over the same document: first into a scratch buffer with an index function
 * that only counts uses, then, after strings are ordered by use, with the final indices. Both
 * passes run the same checks, so a document that cannot be written throws std::invalid_argument
 * from the first pass, with the path of the offending node, property or sequence in the message.
 */
#include "cocosbuilder/CCBWriter.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "cocosbuilder/CCBStreamWriter.h"

namespace cocosbuilder {

namespace {

// Writes the body after the string cache. It runs twice: once to learn which strings are
// used and how often (indices are then handed out, most used first, so they stay one byte),
// once more to write the real indices. Sharing one walk keeps the two passes in step.
class BodyWriter {
public:
    using StringIndex = std::function<uint32_t(const std::string&)>;

    BodyWriter(CCBStreamWriter& out, StringIndex indexOf) : _out(out), _indexOf(std::move(indexOf)) {}

    void writeBody(const CCBDocument& document)
    {
        writeSequences(document);
        _context = "root";
        // Paths grow by /index:className per level, e.g. root/0:CCSprite for the first child.
        writeNode(document.root, document.jsControlled, "root");
    }

private:
    [[noreturn]] void reject(const std::string& problem) const
    {
        throw std::invalid_argument("scene file writer: " + _context + ": " + problem);
    }

    void writeString(const std::string& text)
    {
        // The table keeps lengths in 16 bits, and the reader cuts text at the first NUL, so
        // neither kind of string would survive a round trip.
        if (text.size() > std::numeric_limits<uint16_t>::max()) {
            reject("string longer than 65535 bytes");
        }
        if (text.find('\0') != std::string::npos) {
            reject("string contains a NUL byte");
        }
        // In the counting pass the index is always 0; only the second pass writes real ones.
        _out.writeUInt(_indexOf(text));
    }

    void writeUInt(int64_t value, const char* what)
    {
        // Taking int64 lets negative or oversized values be refused before the narrowing cast.
        if (value < 0 || value > std::numeric_limits<uint32_t>::max()) {
            reject(std::string(what) + " " + std::to_string(value) + " out of range");
        }
        _out.writeUInt(static_cast<uint32_t>(value));
    }

    void writeSInt(int64_t value, const char* what)
    {
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            reject(std::string(what) + " " + std::to_string(value) + " out of range");
        }
        _out.writeSInt(static_cast<int32_t>(value));
    }

    void writeCount(size_t count)
    {
        // The clamp keeps the cast from wrapping; anything above the 32-bit limit is still refused
        // by writeUInt.
        writeUInt(static_cast<int64_t>(std::min<size_t>(count, std::numeric_limits<int64_t>::max())), "count");
    }

    void writeSequences(const CCBDocument& document)
    {
        _context = "sequences";
        writeCount(document.sequences.size());
        for (const CCBSequenceDesc& sequence : document.sequences) {
            _context = "sequence \"" + sequence.name + "\"";
            _out.writeFloat(sequence.duration);
            writeString(sequence.name);
            _out.writeUInt(sequence.sequenceId);
            _out.writeSInt(sequence.chainedSequenceId);
            writeCount(sequence.callbackKeys.size());
            for (const CCBCallbackKeyDesc& key : sequence.callbackKeys) {
                _out.writeFloat(key.time);
                writeString(key.selector);
                _out.writeUInt(key.targetType);
            }
            writeCount(sequence.soundKeys.size());
            for (const CCBSoundKeyDesc& key : sequence.soundKeys) {
                _out.writeFloat(key.time);
                writeString(key.file);
                _out.writeFloat(key.pitch);
                _out.writeFloat(key.pan);
                _out.writeFloat(key.gain);
            }
        }
        // The auto-play id follows the whole sequence list.
        _out.writeSInt(document.autoPlaySequenceId);
    }

    void writeValue(CCBFieldLayout layout, const CCBValue& value)
    {
        if (!valueMatchesLayout(value, layout)) {
            reject("value has the wrong fields for its type");
        }
        // Each kind has its own list, and the layout decides the interleaving: FLOAT, UINT, FLOAT
        // writes floats[0], ints[0], floats[1].
        size_t nextFloat = 0;
        size_t nextInt = 0;
        size_t nextString = 0;
        for (size_t i = 0; i < layout.count; ++i) {
            switch (layout.fields[i]) {
            case CCBField::FLOAT: _out.writeFloat(value.floats[nextFloat++]); break;
            case CCBField::UINT: writeUInt(value.ints[nextInt++], "unsigned field"); break;
            case CCBField::SINT: writeSInt(value.ints[nextInt++], "signed field"); break;
            // Any nonzero integer is written as true.
            case CCBField::BOOL: _out.writeBool(value.ints[nextInt++] != 0); break;
            case CCBField::BYTE: {
                int64_t byte = value.ints[nextInt++];
                if (byte < 0 || byte > 255) {
                    reject("byte field " + std::to_string(byte) + " out of range");
                }
                _out.writeByte(static_cast<uint8_t>(byte));
                break;
            }
            case CCBField::STRING: writeString(value.strings[nextString++]); break;
            }
        }
    }

    void writeTimelines(const CCBNodeDesc& node)
    {
        writeCount(node.timelines.size());
        for (const CCBNodeTimelineDesc& timeline : node.timelines) {
            _out.writeUInt(timeline.sequenceId);
            writeCount(timeline.properties.size());
            for (const CCBAnimatedPropertyDesc& property : timeline.properties) {
                CCBFieldLayout layout = keyframeLayout(property.type);
                // A type with an empty keyframe layout cannot be animated, so keys on it are
                // refused.
                if (!isValidPropertyType(static_cast<uint32_t>(property.type)) || layout.count == 0) {
                    reject("keys on \"" + property.name + "\" of a type that cannot be keyed");
                }
                writeString(property.name);
                _out.writeUInt(static_cast<uint32_t>(property.type));
                writeCount(property.keyframes.size());
                for (const CCBKeyframeDesc& key : property.keyframes) {
                    if (key.easingType >= kEasingTypeCount) {
                        reject("unknown easing " + std::to_string(key.easingType));
                    }
                    _out.writeFloat(key.time);
                    _out.writeUInt(key.easingType);
                    // The option is present only for easings that take one, so reading it depends
                    // on the same easingHasOption test.
                    if (easingHasOption(key.easingType)) {
                        _out.writeFloat(key.easingOption);
                    }
                    writeValue(layout, key.value);
                }
            }
        }
    }

    void writeProperties(const std::vector<CCBPropertyDesc>& properties, const std::string& nodePath)
    {
        for (const CCBPropertyDesc& property : properties) {
            _context = nodePath + " property \"" + property.name + "\"";
            if (!isValidPropertyType(static_cast<uint32_t>(property.type))) {
                reject("unknown property type");
            }
            _out.writeUInt(static_cast<uint32_t>(property.type));
            writeString(property.name);
            _out.writeByte(property.platform);
            writeValue(propertyLayout(property.type), property.value);
        }
    }

    void writeNode(const CCBNodeDesc& node, bool jsControlled, const std::string& nodePath)
    {
        _context = nodePath;
        writeString(node.className);
        // The controller name appears for every node exactly when the header flag is set.
        if (jsControlled) {
            writeString(node.jsController);
        }
        if (node.memberAssignType > static_cast<uint32_t>(TargetType::OWNER)) {
            reject("unknown member assignment type");
        }
        _out.writeUInt(node.memberAssignType);
        // Type 0 carries no name.
        if (node.memberAssignType != 0) {
            writeString(node.memberAssignName);
        }
        writeTimelines(node);
        // Both counts come before both lists.
        writeCount(node.properties.size());
        writeCount(node.extraProperties.size());
        writeProperties(node.properties, nodePath);
        writeProperties(node.extraProperties, nodePath);
        writeCount(node.children.size());
        // Children follow all of the node's own data, depth first, in their stored order.
        for (size_t i = 0; i < node.children.size(); ++i) {
            const CCBNodeDesc& child = node.children[i];
            writeNode(child, jsControlled, nodePath + "/" + std::to_string(i) + ":" + child.className);
        }
    }

    CCBStreamWriter& _out;
    StringIndex _indexOf;
    std::string _context;
};

// count is the number of index requests for a string; firstUse is the map size when it was first
// seen, so it grows with each new string and records first-appearance order.
struct StringUse {
    size_t count = 0;
    size_t firstUse = 0;
};

}  // namespace

std::vector<uint8_t> CCBWriter::write(const NodeDesc& root)
{
    // The root alone becomes a document whose other members keep their default values.
    Document document;
    document.root = root;
    return write(document);
}

std::vector<uint8_t> CCBWriter::write(const Document& document)
{
    std::map<std::string, StringUse> uses;
    CCBStreamWriter scratch;
    BodyWriter(scratch, [&uses](const std::string& text) {
        StringUse& use = uses[text];
        // uses.size() already includes the new entry, so the first distinct string gets 1, the
        // next 2.
        if (use.count++ == 0) {
            use.firstUse = uses.size();
        }
        return 0u;
    }).writeBody(document);

    std::vector<const std::string*> order;
    for (const auto& entry : uses) {
        order.push_back(&entry.first);
    }
    // Most used first, ties by first appearance, so the output is deterministic; indices 0 to 14
    // fit in one byte as gamma codes.
    std::stable_sort(order.begin(), order.end(), [&uses](const std::string* a, const std::string* b) {
        const StringUse& useA = uses.at(*a);
        const StringUse& useB = uses.at(*b);
        return useA.count != useB.count ? useA.count > useB.count : useA.firstUse < useB.firstUse;
    });
    std::map<std::string, uint32_t> indices;
    for (size_t i = 0; i < order.size(); ++i) {
        indices[*order[i]] = static_cast<uint32_t>(i);
    }

    CCBStreamWriter out;
    out.writeBytes(kCCBMagic, sizeof kCCBMagic);
    out.writeUInt(kCCBVersion);
    out.writeBool(document.jsControlled);
    // The 16-bit cast cannot truncate: writeString refused longer text during the counting pass.
    out.writeUInt(static_cast<uint32_t>(order.size()));
    for (const std::string* text : order) {
        out.writeUInt16BigEndian(static_cast<uint16_t>(text->size()));
        out.writeBytes(text->data(), text->size());
    }
    // at() always finds the string because this pass walks the same document and asks for exactly
    // the strings the first pass counted.
    BodyWriter(out, [&indices](const std::string& text) { return indices.at(text); }).writeBody(document);
    return out.release();
}

}  // namespace cocosbuilder
