#pragma once
// Appends the primitive encodings of a scene file to a byte buffer: the exact inverse of
// CCBStreamReader.

#include <cstdint>
#include <string>
#include <vector>

namespace cocosbuilder {

class CCBStreamWriter {
public:
    void writeByte(uint8_t value) { _bytes.push_back(value); }
    void writeBool(bool value) { writeByte(value ? 1 : 0); }
    void writeBytes(const void* data, size_t size);
    void writeUInt(uint32_t value);
    void writeSInt(int32_t value);
    // Short forms for 0, 1, -1 and 0.5, a signed integer for other whole numbers, raw bytes
    // for the rest; every form decodes to the very same float.
    void writeFloat(float value);
    void writeUInt16BigEndian(uint16_t value);

    const std::vector<uint8_t>& bytes() const { return _bytes; }
    std::vector<uint8_t> release() { return std::move(_bytes); }

private:
    // Elias-gamma code of a value >= 1, least significant bit of each byte first, padded to
    // whole bytes.
    void writeGammaValue(uint64_t value);

    std::vector<uint8_t> _bytes;
};

}  // namespace cocosbuilder
