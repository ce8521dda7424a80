#pragma once
// Small textures and images made in memory, for tests and benchmarks that need something to
// draw without shipping picture files.
#include <cstdint>
#include <string>
#include <vector>

#include "renderer/CCTexture2D.h"

namespace kz_test {

// A texture of `width` x `height` RGBA pixels, rows top first; `premultiplied` says whether the
// colours are already multiplied by alpha (as in every PNG the engine loads). Autoreleased.
cocos2d::Texture2D* textureFromPixels(const std::vector<unsigned char>& rgba, int width, int height,
                                      bool premultiplied = true);

// An opaque white texture. Autoreleased.
cocos2d::Texture2D* whiteTexture(int width, int height);

// Writes an opaque white PNG; returns false when it could not be written.
bool writeWhitePNG(const std::string& path, int width, int height);

// A PNG whose header announces `width` x `height` RGBA pixels but whose pixel data is a few
// bytes: what a hostile file looks like. Checksums are right, so only the sizes give it away.
std::vector<unsigned char> pngWithHeaderOnly(uint32_t width, uint32_t height);

}  // namespace kz_test
