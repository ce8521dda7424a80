/*
 * Builds pixel buffers, textures and PNG bytes in memory for tests. Solid white RGBA pixels feed
 * both whiteTexture and writeWhitePNG through cocos2d's Image. pngWithHeaderOnly instead assembles
 * a PNG by hand, with appendChunk framing each chunk as length, type, body and checksum.
 */
#include "support/TestTextures.h"

#include <zlib.h>

#include "platform/CCImage.h"

using namespace cocos2d;

namespace kz_test {

namespace {
// Writes the most significant byte first, as PNG stores its numbers: the value 13 gives 00 00 00
// 0D.
void appendBigEndian32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void appendChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& body)
{
    appendBigEndian32(out, static_cast<uint32_t>(body.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    // The checksum covers the four type bytes and the body but not the length, which is why typeAt
    // is taken before the type is appended.
    appendBigEndian32(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(body.size() + 4))));
}

std::vector<unsigned char> whitePixels(int width, int height)
{
    // The size is computed in size_t, four bytes per pixel: 2 x 3 pixels give 24 bytes, all 255.
    return std::vector<unsigned char>(static_cast<size_t>(width) * height * 4, 255);
}
}  // namespace

Texture2D* textureFromPixels(const std::vector<unsigned char>& rgba, int width, int height, bool premultiplied)
{
    Image image;
    image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height, 8, premultiplied);
    auto* texture = new Texture2D();
    texture->initWithImage(&image);
    // The caller does not own the texture and must retain it to keep it past the current
    // autorelease pool.
    texture->autorelease();
    return texture;
}

Texture2D* whiteTexture(int width, int height) { return textureFromPixels(whitePixels(width, height), width, height); }

bool writeWhitePNG(const std::string& path, int width, int height)
{
    const std::vector<unsigned char> pixels = whitePixels(width, height);
    Image image;
    // The && skips saving when the raw data is refused; the false argument keeps the alpha channel
    // instead of converting to RGB.
    return image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8) &&
           image.saveToFile(path, false);
}

std::vector<unsigned char> pngWithHeaderOnly(uint32_t width, uint32_t height)
{
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    appendBigEndian32(header, width);
    appendBigEndian32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, not interlaced
    // IHDR carries 13 body bytes (two 4-byte sizes and five 1-byte fields) and must come first,
    // then IDAT, then IEND.
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});  // an empty zlib stream
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace kz_test
