/*
 * Parses a version-5 scene file into a CCBDocument in one forward pass: header, string cache,
 * sequences, then the root node recursively. The order matters because later sections refer to
 * strings by cache index, and the header's script flag decides whether each node carries a
 * controller string. Payload fields follow propertyLayout and keyframeLayout. parse turns a
 * CCBFormatError raised while reading into the error string and false. The document is filled in
 * place and never cleared, so a failed parse leaves behind whatever was read before the failure.
 */
#include "cocosbuilder/CCBFileParser.h"

#include <vector>

#include "cocosbuilder/CCBStreamReader.h"

namespace cocosbuilder {

namespace {

class Parser {
public:
    Parser(const uint8_t* data, size_t size) : _in(data, size) {}

    void parseDocument(CCBDocument& document)
    {
        readHeader(document);
        readStringCache();
        readSequences(document);
        readNode(document.root, 0);
    }

private:
    void readHeader(CCBDocument& document)
    {
        // remaining() is checked before each byte, so a short input reports the bad-magic error.
        for (uint8_t expected : kCCBMagic) {
            if (_in.remaining() == 0 || _in.readByte() != expected) {
                _in.fail("not a scene file (bad magic)");
            }
        }
        uint32_t version = _in.readUInt();
        if (version != kCCBVersion) {
            _in.fail("unsupported version " + std::to_string(version) + " (expected 5)");
        }
        // Kept on the parser because every node read later depends on it.
        _jsControlled = _in.readBool();
        document.jsControlled = _jsControlled;
    }

    void readStringCache()
    {
        for (uint32_t n = _in.readCount("string", 2); n > 0; --n) {
            // The length is a 16-bit big-endian prefix, so each cached string holds at most 65535
            // bytes.
            uint16_t length = _in.readUInt16BigEndian();
            _strings.push_back(_in.readBytesAsString(length));
        }
    }

    const std::string& readString()
    {
        // Zero-based index into the cache filled by readStringCache.
        uint32_t index = _in.readUInt();
        if (index >= _strings.size()) {
            _in.fail("string index " + std::to_string(index) + " out of range (" + std::to_string(_strings.size()) +
                     " strings)");
        }
        // The reference stays valid because _strings is not changed after the cache is read.
        return _strings[index];
    }

    void readSequences(CCBDocument& document)
    {
        for (uint32_t n = _in.readCount("sequence", 6); n > 0; --n) {
            CCBSequenceDesc& sequence = document.sequences.emplace_back();
            sequence.duration = _in.readFloat();
            sequence.name = readString();
            sequence.sequenceId = _in.readUInt();
            // Signed, matching the -1 default in CCBSequenceDesc.
            sequence.chainedSequenceId = _in.readSInt();
            for (uint32_t k = _in.readCount("callback key", 3); k > 0; --k) {
                CCBCallbackKeyDesc& key = sequence.callbackKeys.emplace_back();
                key.time = _in.readFloat();
                key.selector = readString();
                key.targetType = _in.readUInt();
            }
            for (uint32_t k = _in.readCount("sound key", 5); k > 0; --k) {
                CCBSoundKeyDesc& key = sequence.soundKeys.emplace_back();
                key.time = _in.readFloat();
                key.file = readString();
                key.pitch = _in.readFloat();
                key.pan = _in.readFloat();
                key.gain = _in.readFloat();
            }
        }
        // The autoplay id comes once, after all sequences.
        document.autoPlaySequenceId = _in.readSInt();
    }

    // Appends into the lists by field kind in layout order; Position {F, F, U} gives two floats
    // and one int. BOOL is normalized to 0 or 1, and an empty layout reads nothing.
    void readValue(CCBFieldLayout layout, CCBValue& value)
    {
        for (size_t i = 0; i < layout.count; ++i) {
            switch (layout.fields[i]) {
            case CCBField::FLOAT: value.floats.push_back(_in.readFloat()); break;
            case CCBField::UINT: value.ints.push_back(_in.readUInt()); break;
            case CCBField::SINT: value.ints.push_back(_in.readSInt()); break;
            case CCBField::BOOL: value.ints.push_back(_in.readBool() ? 1 : 0); break;
            case CCBField::BYTE: value.ints.push_back(_in.readByte()); break;
            case CCBField::STRING: value.strings.push_back(readString()); break;
            }
        }
    }

    PropertyType readPropertyType()
    {
        // Codes 28 and above are rejected before the cast, so no bad code ever reaches a table
        // row.
        uint32_t code = _in.readUInt();
        if (!isValidPropertyType(code)) {
            _in.fail("unknown property type " + std::to_string(code));
        }
        return static_cast<PropertyType>(code);
    }

    void readTimelines(CCBNodeDesc& node)
    {
        for (uint32_t t = _in.readCount("timeline", 2); t > 0; --t) {
            CCBNodeTimelineDesc& timeline = node.timelines.emplace_back();
            timeline.sequenceId = _in.readUInt();
            for (uint32_t p = _in.readCount("animated property", 3); p > 0; --p) {
                CCBAnimatedPropertyDesc& property = timeline.properties.emplace_back();
                property.name = readString();
                property.type = readPropertyType();
                for (uint32_t k = _in.readCount("keyframe", 2); k > 0; --k) {
                    CCBKeyframeDesc& key = property.keyframes.emplace_back();
                    key.time = _in.readFloat();
                    key.easingType = _in.readUInt();
                    // The option float is present only for CUBIC_IN through ELASTIC_INOUT;
                    // otherwise easingOption stays 0.
                    if (easingHasOption(key.easingType)) {
                        key.easingOption = _in.readFloat();
                    }
                    // Every key of one property uses that property's type, so all share one
                    // layout; types that cannot be keyed give an empty layout and a key without a
                    // value.
                    readValue(keyframeLayout(property.type), key.value);
                }
            }
        }
    }

    void readProperties(std::vector<CCBPropertyDesc>& properties, uint32_t count)
    {
        for (; count > 0; --count) {
            CCBPropertyDesc& property = properties.emplace_back();
            property.type = readPropertyType();
            property.name = readString();
            property.platform = _in.readByte();
            readValue(propertyLayout(property.type), property.value);
        }
    }

    void readNode(CCBNodeDesc& node, int depth)
    {
        // The root is depth 0; the check bounds recursion depth on deeply nested input.
        if (depth > CCBFileParser::kMaxNodeDepth) {
            _in.fail("node graph nested deeper than " + std::to_string(CCBFileParser::kMaxNodeDepth) + " levels");
        }
        node.className = readString();
        if (_jsControlled) {
            node.jsController = readString();
        }
        node.memberAssignType = _in.readUInt();
        if (node.memberAssignType != 0) {
            node.memberAssignName = readString();
        }
        readTimelines(node);
        // Both counts come before both lists, so both must be read before either list.
        uint32_t regularCount = _in.readCount("property", 4);
        uint32_t extraCount = _in.readCount("extra property", 4);
        readProperties(node.properties, regularCount);
        readProperties(node.extraProperties, extraCount);
        // Children are appended as they are read: allocating a declared count up front at
        // every level would let a small nested file claim memory many times its size.
        for (uint32_t c = _in.readCount("child", 6); c > 0; --c) {
            // The reference to the new child stays valid during recursion, which only appends to
            // that child's own children.
            readNode(node.children.emplace_back(), depth + 1);
        }
    }

    CCBStreamReader _in;
    bool _jsControlled = false;
    std::vector<std::string> _strings;
};

}  // namespace

bool CCBFileParser::parse(const uint8_t* data, size_t size, CCBDocument& document, std::string& error)
{
    // Null with size 0 passes through, and reading the magic then fails because nothing remains.
    if (data == nullptr && size != 0) {
        error = "no data";
        return false;
    }
    try {
        // A temporary parser per call, so its string cache is discarded afterwards.
        Parser(data, size).parseDocument(document);
        return true;
    } catch (const CCBFormatError& failure) {
        error = failure.what();
        return false;
    }
}

}  // namespace cocosbuilder
