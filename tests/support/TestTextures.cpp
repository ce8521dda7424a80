#include "support/TestTextures.h"

#include "platform/CCImage.h"

using namespace cocos2d;

namespace kz_test {

namespace {
std::vector<unsigned char> whitePixels(int width, int height)
{
    return std::vector<unsigned char>(static_cast<size_t>(width) * height * 4, 255);
}
}  // namespace

Texture2D* textureFromPixels(const std::vector<unsigned char>& rgba, int width, int height, bool premultiplied)
{
    Image image;
    image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height, 8, premultiplied);
    auto* texture = new Texture2D();
    texture->initWithImage(&image);
    texture->autorelease();
    return texture;
}

Texture2D* whiteTexture(int width, int height)
{
    return textureFromPixels(whitePixels(width, height), width, height);
}

bool writeWhitePNG(const std::string& path, int width, int height)
{
    const std::vector<unsigned char> pixels = whitePixels(width, height);
    Image image;
    return image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8) &&
           image.saveToFile(path, false);
}

}  // namespace kz_test
