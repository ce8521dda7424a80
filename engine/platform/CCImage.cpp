#include "platform/CCImage.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "base/CCConsole.h"
#include "base/CCData.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

bool Image::s_premultiplyPNG = true;

namespace {

const unsigned char kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool looksLikePNG(const unsigned char* data, ssize_t dataLen)
{
    return dataLen >= 8 && std::memcmp(data, kPNGSignature, 8) == 0;
}

unsigned char premultiply(unsigned char colour, unsigned char alpha)
{
    return static_cast<unsigned char>((colour * alpha + 127) / 255);
}

unsigned char unpremultiply(unsigned char colour, unsigned char alpha)
{
    if (alpha == 0) return 0;
    return static_cast<unsigned char>(std::min(255, (colour * 255 + alpha / 2) / alpha));
}

}  // namespace

Image::Image() = default;
Image::~Image() = default;

bool Image::initWithImageFile(const std::string& path)
{
    auto* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    _filePath = fullPath.empty() ? path : fullPath;
    if (fullPath.empty()) {
        log("Image: file not found: %s", path.c_str());
        return false;
    }
    Data data = files->getDataFromFile(fullPath);
    if (data.isNull()) {
        log("Image: cannot read %s", fullPath.c_str());
        return false;
    }
    if (!initWithImageData(data.getBytes(), data.getSize())) {
        log("Image: cannot decode %s", fullPath.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen)
{
    if (!data || dataLen <= 0) return false;
    if (!looksLikePNG(data, dataLen)) {
        log("Image: unsupported image data (only PNG is read)");
        return false;
    }
    return decodePNG(data, dataLen);
}

bool Image::decodePNG(const unsigned char* data, ssize_t dataLen)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, static_cast<size_t>(dataLen))) {
        log("Image: PNG error: %s", image.message);
        return false;
    }
    const bool sourceHasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 ||
                                (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        log("Image: PNG error: %s", image.message);
        png_image_free(&image);
        return false;
    }
    _data = std::move(pixels);
    _width = static_cast<int>(image.width);
    _height = static_cast<int>(image.height);
    _fileType = Format::PNG;
    _hasAlpha = sourceHasAlpha;
    _hasPremultipliedAlpha = false;
    if (_hasAlpha && s_premultiplyPNG) {
        for (size_t i = 0; i + 3 < _data.size(); i += 4) {
            const unsigned char alpha = _data[i + 3];
            _data[i] = premultiply(_data[i], alpha);
            _data[i + 1] = premultiply(_data[i + 1], alpha);
            _data[i + 2] = premultiply(_data[i + 2], alpha);
        }
        _hasPremultipliedAlpha = true;
    }
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                            int bitsPerComponent, bool preMulti)
{
    if (!data || width <= 0 || height <= 0 || bitsPerComponent != 8) return false;
    const size_t needed = static_cast<size_t>(width) * height * 4;
    if (dataLen < static_cast<ssize_t>(needed)) return false;
    _data.assign(data, data + needed);
    _width = width;
    _height = height;
    _hasAlpha = true;
    _hasPremultipliedAlpha = preMulti;
    _fileType = Format::RAW_DATA;
    return true;
}

void Image::flipVertically()
{
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(_data.begin() + top * rowBytes, _data.begin() + (top + 1) * rowBytes,
                         _data.begin() + bottom * rowBytes);
    }
}

bool Image::saveToFile(const std::string& filename, bool isToRGB)
{
    if (_data.empty()) {
        log("Image: nothing to save to %s", filename.c_str());
        return false;
    }
    std::vector<unsigned char> out;
    const int channels = isToRGB ? 3 : 4;
    out.reserve(static_cast<size_t>(_width) * _height * channels);
    for (size_t i = 0; i + 3 < _data.size(); i += 4) {
        const unsigned char alpha = _data[i + 3];
        for (int c = 0; c < 3; ++c) {
            const unsigned char value = _data[i + c];
            out.push_back(_hasPremultipliedAlpha && !isToRGB ? unpremultiply(value, alpha) : value);
        }
        if (!isToRGB) out.push_back(alpha);
    }

    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = isToRGB ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, filename.c_str(), 0, out.data(), 0, nullptr)) {
        log("Image: cannot write %s: %s", filename.c_str(), image.message);
        return false;
    }
    return true;
}

NS_CC_END
