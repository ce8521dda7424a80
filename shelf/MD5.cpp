/*
 * Computes an MD5 digest incrementally: addData buffers input until a 64-byte block is full and
 * hands each full block to processBlock, which folds it into the four state words, while count
 * keeps the total length in bits across two 32-bit words. finish appends the padding and the bit
 * length, writes the state out as the digest and marks the object finished, after which hexString
 * formats the 16 digest bytes. An object is reused by calling reset, which also clears the
 * finished mark.
 */
#include "shelf/MD5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Appended by finish: a 0x80 byte, then zeros, as many as the length needs.
const uint8_t kPadding[64] = {0x80};

// Shift amounts of the four rounds.
constexpr int S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr int S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr int S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr int S41 = 6, S42 = 10, S43 = 15, S44 = 21;

}  // namespace

MD5::MD5() { reset(); }

void MD5::reset()
{
    finalized = false;
    std::memset(buffer, 0, sizeof buffer);
    std::memset(digest, 0, sizeof digest);
    count[0] = count[1] = 0;
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
}

void MD5::addData(const void* bytes, uint32_t length)
{
    const auto* input = static_cast<const uint8_t*>(bytes);
    // Bytes already waiting in buffer: the byte count is count[0] / 8, taken modulo 64.
    uint32_t index = (count[0] / 8) % 64;

    // The unsigned sum wraps on overflow, so a result below the added amount means a carry into
    // the high word.
    if ((count[0] += (length << 3)) < (length << 3)) {
        ++count[1];
    }
    // Adds the bits of length times eight that the 32-bit shift drops: a length of 0x20000000
    // shifts to 0 in the low word and adds 1 here.
    count[1] += length >> 29;

    const uint32_t firstPart = 64 - index;
    uint32_t i = 0;
    // With 36 bytes buffered and 100 added, firstPart is 28: those fill the buffer, bytes 28 to 91
    // go straight through as one block, and the last 8 land at the start of the buffer.
    if (length >= firstPart) {
        std::memcpy(&buffer[index], input, firstPart);
        processBlock(buffer);
        for (i = firstPart; i + 63 < length; i += 64) {
            processBlock(&input[i]);
        }
        index = 0;
    }
    std::memcpy(&buffer[index], &input[i], length - i);
}

MD5& MD5::finish()
{
    if (finalized) {
        return *this;
    }
    uint8_t bits[8];
    // The length is captured before the padding goes in, since addData raises count.
    encodeWords(bits, count, 8);

    const uint32_t index = (count[0] / 8) % 64;
    // Chooses the pad so the buffer ends at 56 bytes, leaving 8 for the length: index 60 gets 60
    // bytes, and 120 mod 64 is 56.
    const uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    addData(kPadding, padLength);
    addData(bits, 8);

    encodeWords(digest, state, 16);
    std::memset(buffer, 0, sizeof buffer);
    // Buffer and count are wiped; digest keeps the result for hexString.
    count[0] = count[1] = 0;
    finalized = true;
    return *this;
}

std::string MD5::hexString() const
{
    if (!finalized) {
        return "";
    }
    char text[33];
    for (int i = 0; i < 16; ++i) {
        // A size of 3 fits two hex digits and the terminator, which the next pair overwrites;
        // text[33] holds the last one.
        std::snprintf(text + i * 2, 3, "%02x", digest[i]);
    }
    return std::string(text, 32);
}

std::string MD5::hexDigestOf(const std::string& bytes)
{
    MD5 md5;
    // Fed in pieces so that no length ever exceeds the 32-bit argument.
    constexpr size_t kPiece = 1u << 30;
    for (size_t offset = 0; offset < bytes.size(); offset += kPiece) {
        const size_t piece = std::min(kPiece, bytes.size() - offset);
        md5.addData(bytes.data() + offset, static_cast<uint32_t>(piece));
    }
    return md5.finish().hexString();
}

void MD5::decodeWords(uint32_t* output, const uint8_t* input, uint32_t length)
{
    // Reads four bytes per word, least significant first; length counts bytes, not words.
    for (uint32_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[i] = uint32_t(input[j]) | (uint32_t(input[j + 1]) << 8) | (uint32_t(input[j + 2]) << 16) |
                    (uint32_t(input[j + 3]) << 24);
    }
}

void MD5::encodeWords(uint8_t* output, const uint32_t* input, uint32_t length)
{
    for (uint32_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = input[i] & 0xff;
        output[j + 1] = (input[i] >> 8) & 0xff;
        output[j + 2] = (input[i] >> 16) & 0xff;
        output[j + 3] = (input[i] >> 24) & 0xff;
    }
}

void MD5::processBlock(const uint8_t block[64])
{
    // The working copy a to d runs through four rounds of sixteen steps, each round with its own
    // function and its own order of message words, and is then added back into state.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], x[16];
    decodeWords(x, block, 64);

    FF(a, b, c, d, x[0], S11, 0xd76aa478);
    FF(d, a, b, c, x[1], S12, 0xe8c7b756);
    FF(c, d, a, b, x[2], S13, 0x242070db);
    FF(b, c, d, a, x[3], S14, 0xc1bdceee);
    FF(a, b, c, d, x[4], S11, 0xf57c0faf);
    FF(d, a, b, c, x[5], S12, 0x4787c62a);
    FF(c, d, a, b, x[6], S13, 0xa8304613);
    FF(b, c, d, a, x[7], S14, 0xfd469501);
    FF(a, b, c, d, x[8], S11, 0x698098d8);
    FF(d, a, b, c, x[9], S12, 0x8b44f7af);
    FF(c, d, a, b, x[10], S13, 0xffff5bb1);
    FF(b, c, d, a, x[11], S14, 0x895cd7be);
    FF(a, b, c, d, x[12], S11, 0x6b901122);
    FF(d, a, b, c, x[13], S12, 0xfd987193);
    FF(c, d, a, b, x[14], S13, 0xa679438e);
    FF(b, c, d, a, x[15], S14, 0x49b40821);

    GG(a, b, c, d, x[1], S21, 0xf61e2562);
    GG(d, a, b, c, x[6], S22, 0xc040b340);
    GG(c, d, a, b, x[11], S23, 0x265e5a51);
    GG(b, c, d, a, x[0], S24, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], S21, 0xd62f105d);
    GG(d, a, b, c, x[10], S22, 0x02441453);
    GG(c, d, a, b, x[15], S23, 0xd8a1e681);
    GG(b, c, d, a, x[4], S24, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], S21, 0x21e1cde6);
    GG(d, a, b, c, x[14], S22, 0xc33707d6);
    GG(c, d, a, b, x[3], S23, 0xf4d50d87);
    GG(b, c, d, a, x[8], S24, 0x455a14ed);
    GG(a, b, c, d, x[13], S21, 0xa9e3e905);
    GG(d, a, b, c, x[2], S22, 0xfcefa3f8);
    GG(c, d, a, b, x[7], S23, 0x676f02d9);
    GG(b, c, d, a, x[12], S24, 0x8d2a4c8a);

    HH(a, b, c, d, x[5], S31, 0xfffa3942);
    HH(d, a, b, c, x[8], S32, 0x8771f681);
    HH(c, d, a, b, x[11], S33, 0x6d9d6122);
    HH(b, c, d, a, x[14], S34, 0xfde5380c);
    HH(a, b, c, d, x[1], S31, 0xa4beea44);
    HH(d, a, b, c, x[4], S32, 0x4bdecfa9);
    HH(c, d, a, b, x[7], S33, 0xf6bb4b60);
    HH(b, c, d, a, x[10], S34, 0xbebfbc70);
    HH(a, b, c, d, x[13], S31, 0x289b7ec6);
    HH(d, a, b, c, x[0], S32, 0xeaa127fa);
    HH(c, d, a, b, x[3], S33, 0xd4ef3085);
    HH(b, c, d, a, x[6], S34, 0x04881d05);
    HH(a, b, c, d, x[9], S31, 0xd9d4d039);
    HH(d, a, b, c, x[12], S32, 0xe6db99e5);
    HH(c, d, a, b, x[15], S33, 0x1fa27cf8);
    HH(b, c, d, a, x[2], S34, 0xc4ac5665);

    II(a, b, c, d, x[0], S41, 0xf4292244);
    II(d, a, b, c, x[7], S42, 0x432aff97);
    II(c, d, a, b, x[14], S43, 0xab9423a7);
    II(b, c, d, a, x[5], S44, 0xfc93a039);
    II(a, b, c, d, x[12], S41, 0x655b59c3);
    II(d, a, b, c, x[3], S42, 0x8f0ccc92);
    II(c, d, a, b, x[10], S43, 0xffeff47d);
    II(b, c, d, a, x[1], S44, 0x85845dd1);
    II(a, b, c, d, x[8], S41, 0x6fa87e4f);
    II(d, a, b, c, x[15], S42, 0xfe2ce6e0);
    II(c, d, a, b, x[6], S43, 0xa3014314);
    II(b, c, d, a, x[13], S44, 0x4e0811a1);
    II(a, b, c, d, x[4], S41, 0xf7537e82);
    II(d, a, b, c, x[11], S42, 0xbd3af235);
    II(c, d, a, b, x[2], S43, 0x2ad7d2bb);
    II(b, c, d, a, x[9], S44, 0xeb86d391);

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    // The decoded words are copies of file content; leave none of them on the stack.
    std::memset(x, 0, sizeof x);
}
