/*
 * Encodes scene file primitives into a growing byte vector, mirroring CCBStreamReader: gamma-coded
 * integers packed low bit first and padded to whole bytes, floats as a type byte followed by
 * nothing, one integer code or four raw bytes.
 */
#include "cocosbuilder/CCBStreamWriter.h"

#include <cmath>
#include <cstring>

namespace cocosbuilder {

void CCBStreamWriter::writeBytes(const void* data, size_t size)
{
    const uint8_t* begin = static_cast<const uint8_t*>(data);
    _bytes.insert(_bytes.end(), begin, begin + size);
}

void CCBStreamWriter::writeUInt16BigEndian(uint16_t value)
{
    writeByte(static_cast<uint8_t>(value >> 8));
    writeByte(static_cast<uint8_t>(value & 0xff));
}

void CCBStreamWriter::writeGammaValue(uint64_t value)
{
    // Precondition: value is at least 1, so the scan finds a set bit; writeUInt and writeSInt both
    // guarantee it.
    int topBit = 63;
    while (!((value >> topBit) & 1)) {
        --topBit;
    }
    // topBit zero bits, then the value's bits from the top down.
    int totalBits = 2 * topBit + 1;
    std::vector<uint8_t> code(static_cast<size_t>((totalBits + 7) / 8), 0);
    for (int i = 0; i <= topBit; ++i) {
        if ((value >> (topBit - i)) & 1) {
            // Bit i from the top goes after the topBit zero bits: 5 (topBit 2) sets bits 2 and 4,
            // giving byte 0x14.
            int bitIndex = topBit + i;
            code[static_cast<size_t>(bitIndex / 8)] |= static_cast<uint8_t>(1u << (bitIndex % 8));
        }
    }
    _bytes.insert(_bytes.end(), code.begin(), code.end());
}

void CCBStreamWriter::writeUInt(uint32_t value) { writeGammaValue(static_cast<uint64_t>(value) + 1); }

void CCBStreamWriter::writeSInt(int32_t value)
{
    int64_t wide = value;
    // 0 → 1, n > 0 → 2n+1, n < 0 → -2n; widening to 64 bits keeps -2147483648 from overflowing.
    writeGammaValue(wide > 0 ? static_cast<uint64_t>(2 * wide + 1) : wide < 0 ? static_cast<uint64_t>(-2 * wide) : 1u);
}

void CCBStreamWriter::writeFloat(float value)
{
    // Negative zero is kept apart because forms 0 and 4 would decode it as +0.
    bool negativeZero = value == 0.0f && std::signbit(value);
    if (value == 0.0f && !negativeZero) {
        writeByte(0);
    } else if (value == 1.0f) {
        writeByte(1);
    } else if (value == -1.0f) {
        writeByte(2);
    } else if (value == 0.5f) {
        writeByte(3);
    } else if (!negativeZero && std::isfinite(value) && std::trunc(value) == value && value >= -2147483648.0f &&
               value < 2147483648.0f) {
        writeByte(4);
        writeSInt(static_cast<int32_t>(value));
    } else {
        writeByte(5);
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            writeByte(static_cast<uint8_t>(bits >> (8 * i)));
        }
    }
}

}  // namespace cocosbuilder
