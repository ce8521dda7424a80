/*
 * Writes images to PNG and reads them back. The Image bytes are premultiplied RGBA, so writing
 * first converts a copy to straight alpha, and reading multiplies the colours by alpha again. The
 * compression level is fixed and no time is written, so equal images give equal files.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace assetgen {
namespace {

struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

std::vector<uint8_t> toStraightAlpha(const Image& image)
{
    // Each colour is un-premultiplied as c*255/a, rounded and clamped. With a = 128 and c = 64,
    // (16320 + 64) / 128 = 128. Fully transparent pixels get zero colour so they always have the
    // same bytes.
    std::vector<uint8_t> out(image.bytes());
    for (size_t i = 0; i < out.size(); i += 4) {
        int a = out[i + 3];
        if (a == 0) {
            out[i] = out[i + 1] = out[i + 2] = 0;
        } else if (a < 255) {
            for (int c = 0; c < 3; ++c)
                out[i + c] = static_cast<uint8_t>(std::min(255, (out[i + c] * 255 + a / 2) / a));
        }
    }
    return out;
}

}  // namespace

bool writePng(const std::string& path, const Image& image)
{
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file || image.empty()) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<uint8_t> straight = toStraightAlpha(image);
    // libpng reports errors by jumping back here; the structs are then destroyed and the write
    // reports failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each row starts width*4 bytes after the previous one in the straight-alpha copy.
    for (int y = 0; y < image.height(); ++y) png_write_row(png, &straight[static_cast<size_t>(y) * image.width() * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fflush reports buffered data that could not be written; the file itself is closed when
    // `file` goes out of scope.
    return std::fflush(file.get()) == 0;
}

Image readPng(const std::string& path)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
    // Asking for RGBA makes libpng convert any input layout to 8-bit RGBA.
    img.format = PNG_FORMAT_RGBA;
    Image out(static_cast<int>(img.width), static_cast<int>(img.height));
    // A row stride of 0 means the rows are packed tightly into the image's buffer.
    if (!png_image_finish_read(&img, nullptr, out.bytes().data(), 0, nullptr)) {
        png_image_free(&img);
        return {};
    }
    auto& b = out.bytes();
    for (size_t i = 0; i < b.size(); i += 4)
        for (int c = 0; c < 3; ++c) b[i + c] = static_cast<uint8_t>((b[i + c] * b[i + 3] + 127) / 255);
    return out;
}

}  // namespace assetgen
