#pragma once
// Reads the primitive encodings of a scene file (gamma-coded integers, tagged floats, raw
// bytes) from a buffer, never past its end. Any malformed primitive throws CCBFormatError
// with the offset, so callers can unwind from deep inside a node graph in one step.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace cocosbuilder {

class CCBFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CCBStreamReader {
public:
    CCBStreamReader(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    uint8_t readByte();
    bool readBool() { return readByte() != 0; }
    uint32_t readUInt();
    int32_t readSInt();
    float readFloat();
    std::string readBytesAsString(size_t count);
    uint16_t readUInt16BigEndian();

    size_t position() const { return _position; }
    size_t remaining() const { return _size - _position; }

    // A count of items that each take at least `minBytesPerItem` bytes; rejecting counts the
    // rest of the buffer cannot hold keeps hostile files from asking for huge allocations.
    uint32_t readCount(const char* what, size_t minBytesPerItem = 1);

    [[noreturn]] void fail(const std::string& message) const;

private:
    uint64_t readGammaValue();
    bool readBit();

    const uint8_t* _data;
    size_t _size;
    size_t _position = 0;
    int _bit = 0;  // next bit inside _data[_position] while an integer is being decoded
};

}  // namespace cocosbuilder
