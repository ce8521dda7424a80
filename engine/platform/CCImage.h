#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/CCRef.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// A decoded picture in memory: 8-bit RGBA rows, top row first. PNG files are read through
// libpng; their colour is premultiplied by alpha on load (unless turned off), which is what
// textures and the blend functions expect.
class Image : public Ref {
public:
    enum class Format { PNG, RAW_DATA, UNKNOWN };

    Image();
    ~Image() override;

    // Resolves `path` through FileUtils; a missing or broken file logs its name and returns false.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // Raw 8-bit RGBA (bitsPerComponent must be 8), rows top first.
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                         bool preMulti = false);

    unsigned char* getData() { return _data.data(); }
    const unsigned char* getData() const { return _data.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_data.size()); }
    Format getFileType() const { return _fileType; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    int getBitPerPixel() const { return 32; }
    bool hasAlpha() const { return _hasAlpha; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool isPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    const std::string& getFilePath() const { return _filePath; }

    // Writes a PNG; isToRGB drops the alpha channel. Premultiplied colour is stored straight,
    // as PNG readers expect. Returns false (with a log line) when the file cannot be written.
    bool saveToFile(const std::string& filename, bool isToRGB = true);

    // Mirrors the rows in place (GL read-backs arrive bottom row first).
    void flipVertically();

    static void setPNGPremultipliedAlphaEnabled(bool enabled) { s_premultiplyPNG = enabled; }
    static bool isPNGPremultipliedAlphaEnabled() { return s_premultiplyPNG; }

private:
    bool decodePNG(const unsigned char* data, ssize_t dataLen);

    std::vector<unsigned char> _data;
    int _width = 0;
    int _height = 0;
    bool _hasAlpha = false;
    bool _hasPremultipliedAlpha = false;
    Format _fileType = Format::UNKNOWN;
    std::string _filePath;

    static bool s_premultiplyPNG;
};

NS_CC_END
