/*
 * Decodes PNG bytes into 8-bit RGBA pixels and writes pixels back out as PNG. initWithImageFile
 * resolves and reads the file and hands the bytes to initWithImageData, which checks the signature
 * before decodePNG runs. decodePNG reads the header through libpng's simplified API and refuses a
 * header whose size exceeds the limits or the compressed data actually present. Only then does it
 * have libpng convert to RGBA, and it premultiplies colour when the source has alpha and the
 * static switch is on. initWithRawData takes pixels directly, and saveToFile undoes
 * premultiplication for RGBA output.
 */
#include "platform/CCImage.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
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
    // Shorter input is refused before memcmp, so the comparison never reads past the end.
    return dataLen >= 8 && std::memcmp(data, kPNGSignature, 8) == 0;
}

// The largest picture the loader accepts: a side of 16384 (the largest texture GL drivers
// offer) and 64 million pixels (256 MB decoded).
const uint64_t kMaxImageSide = 16384;
// The pixel limit is the tighter one. 16384 x 16384 passes the side check but not this one, while
// 16384 x 4096 (exactly 67,108,864 pixels) is accepted.
const uint64_t kMaxImagePixels = 64ull * 1024 * 1024;
// Deflate turns one compressed byte into at most 1032 bytes.
const uint64_t kMaxInflateRatio = 1032;

uint32_t readBigEndian32(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// The bytes of compressed pixel data (all IDAT chunks) present in the file.
uint64_t compressedPixelBytes(const unsigned char* data, ssize_t dataLen)
{
    uint64_t total = 0;
    const uint64_t size = static_cast<uint64_t>(dataLen);
    // Chunks are walked from just after the 8-byte signature. Each chunk is a 4-byte big-endian
    // length, a 4-byte type, its data and a 4-byte CRC, hence the step of 12 + length. The loop
    // stops at IEND or when no full length-and-type header fits.
    for (uint64_t at = 8; at + 8 <= size;) {
        const uint64_t length = readBigEndian32(data + at);
        const bool isData = std::memcmp(data + at + 4, "IDAT", 4) == 0;
        // A truncated last chunk counts only the bytes really present, so a large length field
        // cannot raise the total.
        const uint64_t available = std::min(length, size - (at + 8));
        if (isData) total += available;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    return total;
}

// Whether the picture a PNG header announces may be decoded: its size within the limits, and
// no more pixel bytes than the compressed data in the file could possibly inflate to. A header
// alone must not make us allocate what it claims.
bool isPlausiblePNG(const unsigned char* data, ssize_t dataLen, uint64_t width, uint64_t height)
{
    // Short-circuiting evaluates the product only after both sides have passed, so it stays below
    // 2^28.
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
        log("Image: a PNG of %llu x %llu pixels is larger than the %llu x %llu (%llu pixels) the loader takes",
            static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
            static_cast<unsigned long long>(kMaxImageSide), static_cast<unsigned long long>(kMaxImageSide),
            static_cast<unsigned long long>(kMaxImagePixels));
        return false;
    }
    // IHDR is the first chunk (libpng has checked that): bit depth and colour type follow the
    // width and height.
    const unsigned bitDepth = data[24];
    static const unsigned channelsOfColourType[] = {1, 0, 3, 1, 2, 0, 4};
    const unsigned colourType = data[25];
    // Colour types past the end of the table count as four channels, the largest count in the
    // table, so the estimate errs high.
    const unsigned channels = colourType < 7 ? channelsOfColourType[colourType] : 4;
    // Row bytes leave out the per-row filter byte. Example: 1000 x 1000 at 8 bits with four
    // channels gives 4,000,000 bytes.
    const uint64_t pixelBytes = width * bitDepth * channels / 8 * height;
    const uint64_t compressed = compressedPixelBytes(data, dataLen);
    // The added kMaxInflateRatio leaves room for a tiny stream. Continuing the example, 3875
    // compressed bytes allow 4,000,032 and pass. 3874 bytes allow only 3,999,000, so the header is
    // refused before any pixel buffer is allocated.
    if (pixelBytes > compressed * kMaxInflateRatio + kMaxInflateRatio) {
        log("Image: a PNG claims %llu x %llu pixels but carries only %llu bytes of pixel data",
            static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
            static_cast<unsigned long long>(compressed));
        return false;
    }
    return true;
}

unsigned char premultiply(unsigned char colour, unsigned char alpha)
{
    // Rounds to nearest. Example: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    return static_cast<unsigned char>((colour * alpha + 127) / 255);
}

unsigned char unpremultiply(unsigned char colour, unsigned char alpha)
{
    if (alpha == 0) return 0;
    // Rounds to nearest and clamps, because a colour above its alpha would exceed 255. Continuing
    // the example, 100 at alpha 128 gives (25500 + 64) / 128 = 199, one below the 200 loaded, so
    // the round trip loses a step. Fully transparent pixels come back black.
    return static_cast<unsigned char>(std::min(255, (colour * 255 + alpha / 2) / alpha));
}

}  // namespace

Image::Image() = default;
Image::~Image() = default;

bool Image::initWithImageFile(const std::string& path)
{
    auto* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    // The path is recorded before any check, so getFilePath names the requested file even when
    // loading fails.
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
    // The simplified API needs the structure zeroed, with only version set, before begin_read.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, static_cast<size_t>(dataLen))) {
        log("Image: PNG error: %s", image.message);
        return false;
    }
    // Read from the header format before that field is overwritten with RGBA below. Paletted
    // sources count as having alpha.
    const bool sourceHasAlpha =
        (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 || (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    // Runs after begin_read has accepted the header, because the check reads IHDR fields at fixed
    // offsets.
    if (!isPlausiblePNG(data, dataLen, image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    // Asking for RGBA makes libpng expand every source to four 8-bit channels, which matches the
    // width x height x 4 buffer. Row stride 0 lets libpng derive the stride from the width.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(static_cast<size_t>(image.width) * image.height * 4);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        log("Image: PNG error: %s", image.message);
        png_image_free(&image);
        return false;
    }
    // Pixels, sizes and flags change only after a full decode, so a failed decode leaves an
    // earlier picture in place.
    _data = std::move(pixels);
    _width = static_cast<int>(image.width);
    _height = static_cast<int>(image.height);
    _fileType = Format::PNG;
    _hasAlpha = sourceHasAlpha;
    _hasPremultipliedAlpha = false;
    // Opaque sources are skipped, because premultiplying by alpha 255 returns each value
    // unchanged.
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

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti)
{
    // Only 8 bits per component is accepted, since the buffer always holds four bytes per pixel.
    if (!data || width <= 0 || height <= 0 || bitsPerComponent != 8) return false;
    const size_t needed = static_cast<size_t>(width) * height * 4;
    // Shorter input is refused, and bytes beyond width x height x 4 are ignored. _filePath keeps
    // whatever it held before.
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
    // Rows are swapped in pairs from both ends. With an odd height the middle row stays put, and a
    // height of 0 or 1 does nothing.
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
    // The output is always tightly packed RGB or RGBA, and it is written with row stride 0 so
    // libpng derives the stride.
    for (size_t i = 0; i + 3 < _data.size(); i += 4) {
        const unsigned char alpha = _data[i + 3];
        for (int c = 0; c < 3; ++c) {
            const unsigned char value = _data[i + c];
            // Colour is unpremultiplied only for RGBA output; with isToRGB it is written as
            // stored.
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
