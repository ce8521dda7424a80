#pragma once
// The MD5 message digest (RFC 1321), used to tell whether a cached shelf file is the one the
// shelf service names. Feed bytes with addData in as many pieces as convenient, then finish.

#include <cstdint>
#include <string>

class MD5 {
public:
    MD5();

    void reset();
    void addData(const void* bytes, uint32_t length);
    // Pads the input and computes the digest; later calls do nothing.
    MD5& finish();
    // 32 lower-case hexadecimal digits; empty until finish has run.
    std::string hexString() const;

    // The digest of a whole byte string in one call.
    static std::string hexDigestOf(const std::string& bytes);

private:
    void processBlock(const uint8_t block[64]);
    static void decodeWords(uint32_t* output, const uint8_t* input, uint32_t length);
    static void encodeWords(uint8_t* output, const uint32_t* input, uint32_t length);

    static uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
    static uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
    static uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
    static uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
    static uint32_t rotate_left(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
    static void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t)
    {
        a = b + rotate_left(a + F(b, c, d) + x + t, s);
    }
    static void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t)
    {
        a = b + rotate_left(a + G(b, c, d) + x + t, s);
    }
    static void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t)
    {
        a = b + rotate_left(a + H(b, c, d) + x + t, s);
    }
    static void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t)
    {
        a = b + rotate_left(a + I(b, c, d) + x + t, s);
    }

    bool finalized = false;
    uint8_t buffer[64] = {};
    uint32_t count[2] = {0, 0};  // bits so far, low word first
    uint32_t state[4] = {};
    uint8_t digest[16] = {};
};
