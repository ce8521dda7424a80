#pragma once
// Scene files assembled byte by byte from the format's layout, independent of our writer, so
// the reader is checked against files as the editor lays them out.

#include <cstdint>
#include <string>
#include <vector>

namespace ccbfixtures {

// Root CCLayer sized 100% x 100%, one CCSprite child showing "hero.png" (no sheet) at
// (160, 12.5) bottom-left, tag 42, bound to the document root's member "mySprite".
inline std::vector<uint8_t> layerWithSprite()
{
    return {
        0x69, 0x62, 0x63, 0x63, 0x0c, 0x00, 0x28, 0x00, 0x07, 0x43, 0x43, 0x4c, 0x61, 0x79, 0x65, 0x72, 0x00, 0x0b,
        0x63, 0x6f, 0x6e, 0x74, 0x65, 0x6e, 0x74, 0x53, 0x69, 0x7a, 0x65, 0x00, 0x08, 0x43, 0x43, 0x53, 0x70, 0x72,
        0x69, 0x74, 0x65, 0x00, 0x08, 0x6d, 0x79, 0x53, 0x70, 0x72, 0x69, 0x74, 0x65, 0x00, 0x08, 0x70, 0x6f, 0x73,
        0x69, 0x74, 0x69, 0x6f, 0x6e, 0x00, 0x0c, 0x64, 0x69, 0x73, 0x70, 0x6c, 0x61, 0x79, 0x46, 0x72, 0x61, 0x6d,
        0x65, 0x00, 0x00, 0x00, 0x08, 0x68, 0x65, 0x72, 0x6f, 0x2e, 0x70, 0x6e, 0x67, 0x00, 0x03, 0x74, 0x61, 0x67,
        0x01, 0x02, 0x01, 0x01, 0x01, 0x02, 0x01, 0x02, 0x02, 0x00, 0x04, 0x80, 0x49, 0x04, 0x80, 0x49, 0x02, 0x02,
        0x06, 0x02, 0x04, 0x01, 0x04, 0x01, 0x01, 0x14, 0x00, 0x04, 0x00, 0x05, 0x01, 0x05, 0x00, 0x00, 0x48, 0x41,
        0x01, 0x68, 0x0c, 0x00, 0x1c, 0x08, 0x1c, 0x48, 0x00, 0x40, 0x15, 0x01,
    };
}

inline void appendString(std::vector<uint8_t>& bytes, const std::string& text)
{
    bytes.push_back(static_cast<uint8_t>(text.size() >> 8));
    bytes.push_back(static_cast<uint8_t>(text.size() & 0xff));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

inline void append(std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// The same scene with a 1.5 s "Default Timeline" (id 0, autoplay) fading the sprite from 255
// to 0 linearly and calling "onIntroDone" on the document root at 1.5 s; the sprite also has
// its base "opacity" 255.
inline std::vector<uint8_t> layerWithFadingSprite()
{
    std::vector<uint8_t> bytes = {0x69, 0x62, 0x63, 0x63, 0x0c, 0x00, 0x58};  // 12 strings
    for (const char* text : {"CCLayer", "contentSize", "CCSprite", "mySprite", "position", "displayFrame", "",
                             "hero.png", "tag", "Default Timeline", "opacity", "onIntroDone"}) {
        appendString(bytes, text);
    }
    append(bytes, {0x02,                                // 1 sequence
                   0x05, 0x00, 0x00, 0xc0, 0x3f,        // duration 1.5
                   0x28,                                // name: string 9
                   0x01,                                // id 0
                   0x02,                                // chained: none
                   0x02, 0x05, 0x00, 0x00, 0xc0, 0x3f,  // 1 callback key at 1.5
                   0x18, 0x02,                          // "onIntroDone", document root
                   0x01,                                // no sound keys
                   0x01});                              // autoplay sequence 0
    // root layer
    append(bytes, {0x01, 0x01, 0x01, 0x02, 0x01, 0x02, 0x02, 0x00, 0x04, 0x80, 0x49, 0x04, 0x80, 0x49, 0x02, 0x02});
    // sprite: class, member, one timeline of sequence 0 with "opacity" (Byte) keyed twice
    append(bytes, {0x06, 0x02, 0x04, 0x02, 0x01, 0x02, 0x68, 0x58, 0x06, 0x00, 0x02, 0xff,        // t 0, linear, 255
                   0x05, 0x00, 0x00, 0xc0, 0x3f, 0x02, 0x00});                                    // t 1.5, linear, 0
    append(bytes, {0x14, 0x01,                                                                    // 4 properties
                   0x01, 0x14, 0x00, 0x04, 0x00, 0x05, 0x01, 0x05, 0x00, 0x00, 0x48, 0x41, 0x01,  // position
                   0x68, 0x0c, 0x00, 0x1c, 0x08,                                                  // displayFrame
                   0x1c, 0x48, 0x00, 0x40, 0x15,                                                  // tag 42
                   0x58, 0x68, 0x00, 0xff,                                                        // opacity 255
                   0x01});                                                                        // no children
    return bytes;
}

// A lone CCParticleSystemQuad: blendFunc (770, 771), then texture "spark.png" (which turns the
// blend additive), gravity mode, 50 particles at 25 per second forever, life 1 +- 0.5, start
// colour (1, 0.5, 0, 1) +- (0, 0, 0.5, 0), speed 100 +- 0, angle 90 +- 10.
inline std::vector<uint8_t> particleEmitter()
{
    std::vector<uint8_t> bytes = {0x69, 0x62, 0x63, 0x63, 0x0c, 0x00, 0x58};  // 12 strings
    for (const char* text : {"CCParticleSystemQuad", "emitterMode", "totalParticles", "emissionRate", "duration",
                             "life", "startColor", "texture", "spark.png", "blendFunc", "speed", "angle"}) {
        appendString(bytes, text);
    }
    append(bytes, {0x01, 0x02});        // no sequences, no autoplay
    append(bytes, {0x01, 0x01, 0x01});  // class string 0, no member, no timelines
    append(bytes, {0x68, 0x01});        // 10 properties, no extra ones
    append(bytes, {0x10, 0x01, 0x28, 0x00, 0x00, 0x06, 0x06, 0x00, 0x06, 0x01});        // blendFunc 770, 771
    append(bytes, {0x18, 0x08, 0x00, 0x48});                                            // texture "spark.png"
    append(bytes, {0x50, 0x01, 0x02, 0x00, 0x01});                                      // emitterMode 0
    append(bytes, {0x1c, 0x06, 0x00, 0xc0, 0x14});                                      // totalParticles 50
    append(bytes, {0x08, 0x04, 0x00, 0x04, 0x60, 0x06});                                // emissionRate 25
    append(bytes, {0x08, 0x14, 0x00, 0x02});                                            // duration -1
    append(bytes, {0x48, 0x0c, 0x00, 0x01, 0x03});                                      // life 1, 0.5
    append(bytes, {0x78, 0x1c, 0x00, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x03, 0x00});  // startColor
    append(bytes, {0x48, 0x68, 0x00, 0x04, 0x80, 0x49, 0x00});                          // speed 100, 0
    append(bytes, {0x48, 0x18, 0x00, 0x04, 0x80, 0x56, 0x04, 0x50, 0x01});              // angle 90, 10
    append(bytes, {0x01});                                                              // no children
    return bytes;
}

// A lone CCScrollView: view 300 x 200, content from the sub-file "content.ccb", vertical, not
// clipping, bouncing, scale 1.5.
inline std::vector<uint8_t> scrollViewWithContent()
{
    std::vector<uint8_t> bytes = {0x69, 0x62, 0x63, 0x63, 0x0c, 0x00, 0x48};  // 8 strings
    for (const char* text : {"CCScrollView", "contentSize", "container", "content.ccb", "direction", "clipsToBounds",
                             "bounces", "scale"}) {
        appendString(bytes, text);
    }
    append(bytes, {0x01, 0x02});        // no sequences, no autoplay
    append(bytes, {0x01, 0x01, 0x01});  // class string 0, no member, no timelines
    append(bytes, {0x1c, 0x01});        // 6 properties, no extra ones
    append(bytes, {0x02, 0x02, 0x00, 0x04, 0x00, 0xd2, 0x04, 0x04, 0x00, 0x13, 0x01, 0x01});  // contentSize
    append(bytes, {0x30, 0x00, 0x06, 0x00, 0x04});                                            // container
    append(bytes, {0x50, 0x01, 0x14, 0x00, 0x06});                                            // direction 1
    append(bytes, {0x28, 0x0c, 0x00, 0x00});                                                  // clipsToBounds
    append(bytes, {0x28, 0x1c, 0x00, 0x01});                                                  // bounces
    append(bytes, {0x08, 0x08, 0x00, 0x05, 0x00, 0x00, 0xc0, 0x3f});                          // scale 1.5
    append(bytes, {0x01});                                                                    // no children
    return bytes;
}

}  // namespace ccbfixtures
