/*
 * Decodes scene file primitives from a bounded buffer through one cursor: integers as Elias-gamma
 * codes read bit by bit, everything else byte by byte. Each integer is padded to the next byte
 * boundary, so byte reads that follow start aligned. Every read checks the cursor first and throws
 * through fail, which appends the byte offset.
 */
#include "cocosbuilder/CCBStreamReader.h"

#include <cstring>
#include <limits>

namespace cocosbuilder {

namespace {
// Larger prefixes cannot come from a 32-bit value; refusing them also bounds the work spent
// on a run of zero bits.
constexpr int kMaxGammaPrefix = 32;
}  // namespace

void CCBStreamReader::fail(const std::string& message) const
{
    throw CCBFormatError(message + " at offset " + std::to_string(_position));
}

uint8_t CCBStreamReader::readByte()
{
    if (_position >= _size) {
        fail("unexpected end of data");
    }
    return _data[_position++];
}

uint16_t CCBStreamReader::readUInt16BigEndian()
{
    uint16_t high = readByte();
    uint16_t low = readByte();
    return static_cast<uint16_t>((high << 8) | low);
}

std::string CCBStreamReader::readBytesAsString(size_t count)
{
    if (count > remaining()) {
        fail("string runs past the end of data");
    }
    const char* begin = reinterpret_cast<const char*>(_data + _position);
    // The cursor passes all count bytes even when a NUL ends the text early, so the field keeps
    // its written width.
    _position += count;
    // Entries become C strings in the engine, so text stops at an embedded NUL.
    const void* nul = std::memchr(begin, '\0', count);
    size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - begin) : count;
    return std::string(begin, length);
}

bool CCBStreamReader::readBit()
{
    if (_position >= _size) {
        fail("integer runs past the end of data");
    }
    // Bits come from the low end of each byte first: byte 0x14 reads 0, 0, 1, 0, 1, 0, 0, 0.
    bool bit = (_data[_position] >> _bit) & 1;
    if (++_bit == 8) {
        _bit = 0;
        ++_position;
    }
    return bit;
}

uint64_t CCBStreamReader::readGammaValue()
{
    int prefix = 0;
    while (!readBit()) {
        if (++prefix > kMaxGammaPrefix) {
            fail("integer code too long");
        }
    }
    // The leading one is implied: bits 0, 0, 1, 0, 1 give prefix 2, then the value goes 1, 2, 5.
    uint64_t value = 1;
    for (int i = 0; i < prefix; ++i) {
        value = (value << 1) | (readBit() ? 1u : 0u);
    }
    // Every integer fills whole bytes; the rest of a partly used byte is padding.
    if (_bit != 0) {
        _bit = 0;
        ++_position;
    }
    return value;
}

uint32_t CCBStreamReader::readUInt()
{
    // Unsigned values are stored plus one, since a gamma code cannot be zero: code 5 is 4.
    uint64_t value = readGammaValue() - 1;
    if (value > std::numeric_limits<uint32_t>::max()) {
        fail("unsigned integer out of range");
    }
    return static_cast<uint32_t>(value);
}

int32_t CCBStreamReader::readSInt()
{
    uint64_t value = readGammaValue();
    // Odd codes are non-negative, even codes negative: 1 → 0, 2 → -1, 3 → 1, 4 → -2, 5 → 2.
    int64_t result = (value & 1) ? static_cast<int64_t>(value >> 1) : -static_cast<int64_t>(value >> 1);
    if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max()) {
        fail("signed integer out of range");
    }
    return static_cast<int32_t>(result);
}

float CCBStreamReader::readFloat()
{
    uint8_t type = readByte();
    switch (type) {
    case 0: return 0.0f;
    case 1: return 1.0f;
    case 2: return -1.0f;
    case 3: return 0.5f;
    case 4: return static_cast<float>(readSInt());
    default: {
        // Every other type byte means four raw little-endian bytes follow.
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= static_cast<uint32_t>(readByte()) << (8 * i);
        }
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
}

uint32_t CCBStreamReader::readCount(const char* what, size_t minBytesPerItem)
{
    uint32_t count = readUInt();
    // One byte per item with 6 bytes left refuses a count of 10; a zero minimum skips the check.
    if (minBytesPerItem > 0 && count > remaining() / minBytesPerItem) {
        fail(std::string(what) + " count " + std::to_string(count) + " exceeds the data left");
    }
    return count;
}

}  // namespace cocosbuilder
