/*
 * Checks the stream writer and reader against fixed byte encodings. For each table case the test
 * writes the value and compares the bytes with the table. It then reads the table's bytes back and
 * expects the same value with nothing left over. Integer extremes and unusual floats have no
 * listed bytes, so they are checked by round trip only. Malformed input must raise CCBFormatError
 * instead of reading past the buffer's end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cocosbuilder/CCBStreamReader.h"
#include "cocosbuilder/CCBStreamWriter.h"

using namespace cocosbuilder;

namespace {

using Bytes = std::vector<uint8_t>;

// Pairs a value with the exact bytes the format gives it. The value is int64_t so that one type
// serves both the unsigned and the signed table.
struct IntCase {
    int64_t value;
    Bytes bytes;
};

// Encodings as laid out by the file format (least significant bit of each byte first).
const IntCase kUIntCases[] = {
    {0, {0x01}},
    {1, {0x02}},
    {2, {0x06}},
    {3, {0x04}},
    {4, {0x14}},
    {5, {0x0c}},
    {6, {0x1c}},
    {7, {0x08}},
    {8, {0x48}},
    {9, {0x28}},
    {10, {0x68}},
    {11, {0x18}},
    {12, {0x58}},
    {13, {0x38}},
    {14, {0x78}},
    {15, {0x10, 0x00}},
    {16, {0x10, 0x01}},
    {27, {0x70, 0x00}},
    {100, {0xc0, 0x14}},
    {255, {0x00, 0x01, 0x00}},
    {1000, {0x00, 0xbe, 0x04}},
};

// The same value gets other bytes here than in kUIntCases (1 is 0x02 unsigned but 0x06 signed), so
// a value written with one method must be read with the matching one.
const IntCase kSIntCases[] = {
    {-3, {0x0c}},
    {-2, {0x04}},
    {-1, {0x02}},
    {0, {0x01}},
    {1, {0x06}},
    {2, {0x14}},
    {3, {0x1c}},
    {4, {0x48}},
    {5, {0x68}},
    {10, {0x50, 0x01}},
    {42, {0x40, 0x15}},
    {100, {0x80, 0x49}},
    {255, {0x00, 0xff, 0x01}},
    {1000, {0x00, 0x7c, 0x11}},
    {-1000, {0x00, 0x7c, 0x01}},
};

struct FloatCase {
    float value;
    Bytes bytes;
};

// The first byte picks the form, and the writer must choose the shortest form that gives back the
// exact value.
const FloatCase kFloatCases[] = {
    {0.0f, {0x00}},
    {1.0f, {0x01}},
    {-1.0f, {0x02}},
    {0.5f, {0x03}},
    {100.0f, {0x04, 0x80, 0x49}},
    {12.5f, {0x05, 0x00, 0x00, 0x48, 0x41}},
    {1.5f, {0x05, 0x00, 0x00, 0xc0, 0x3f}},
};

}  // namespace

TEST(CCBStream, IntegersEncodeAndDecodeAsTheFormatLaysThemOut)
{
    for (const IntCase& c : kUIntCases) {
        CCBStreamWriter out;
        // Every table value fits in 32 bits, so the cast loses nothing.
        out.writeUInt(static_cast<uint32_t>(c.value));
        EXPECT_EQ(out.bytes(), c.bytes) << "uint " << c.value;
        CCBStreamReader in(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(in.readUInt(), c.value);
        // A zero remainder shows the reader took exactly the listed bytes, no more and no fewer.
        EXPECT_EQ(in.remaining(), 0u);
    }
    for (const IntCase& c : kSIntCases) {
        CCBStreamWriter out;
        out.writeSInt(static_cast<int32_t>(c.value));
        EXPECT_EQ(out.bytes(), c.bytes) << "sint " << c.value;
        CCBStreamReader in(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(in.readSInt(), c.value);
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST(CCBStream, IntegerExtremesSurviveARoundTrip)
{
    // All three values go into one buffer back to back, so each read must stop exactly where the
    // next value starts.
    CCBStreamWriter out;
    out.writeUInt(std::numeric_limits<uint32_t>::max());
    out.writeSInt(std::numeric_limits<int32_t>::min());
    out.writeSInt(std::numeric_limits<int32_t>::max());
    CCBStreamReader in(out.bytes().data(), out.bytes().size());
    EXPECT_EQ(in.readUInt(), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(in.readSInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(in.readSInt(), std::numeric_limits<int32_t>::max());
}

TEST(CCBStream, FloatsUseTheShortestExactForm)
{
    for (const FloatCase& c : kFloatCases) {
        CCBStreamWriter out;
        out.writeFloat(c.value);
        EXPECT_EQ(out.bytes(), c.bytes) << "float " << c.value;
        CCBStreamReader in(c.bytes.data(), c.bytes.size());
        // The comparison is exact equality, because a short form must decode to the very same
        // float.
        EXPECT_EQ(in.readFloat(), c.value);
    }
    // Every type byte from 5 up means four raw bytes.
    Bytes oddType = {0x09, 0x00, 0x00, 0x48, 0x41};
    EXPECT_EQ(CCBStreamReader(oddType.data(), oddType.size()).readFloat(), 12.5f);
}

TEST(CCBStream, UnusualFloatsKeepTheirExactBits)
{
    // The cases cover zero's sign, infinity, magnitudes at or past the 32-bit integer range and a
    // tiny value.
    for (float value : {-0.0f, std::numeric_limits<float>::infinity(), 3.0e9f, -2147483648.0f, 1e-30f}) {
        CCBStreamWriter out;
        out.writeFloat(value);
        CCBStreamReader in(out.bytes().data(), out.bytes().size());
        float back = in.readFloat();
        EXPECT_EQ(back, value);
        // -0.0f compares equal to 0.0f, so only signbit catches a sign lost on the way.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
}

TEST(CCBStream, MalformedPrimitivesThrowInsteadOfReadingPastTheEnd)
{
    struct Case {
        const char* what;
        Bytes bytes;
        // Selects which read the lambda performs.
        int kind;  // 0 uint, 1 sint, 2 float
    };
    const Case cases[] = {
        {"empty uint", {}, 0},
        {"zero bits to the end", {0x00, 0x00}, 0},
        {"prefix longer than 32 bits", {0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, 0},
        {"value bits cut off", {0x10}, 0},
        {"uint above 32 bits", {0x00, 0x00, 0x00, 0x00, 0x01, 0xff, 0xff, 0xff, 0xff}, 0},
        {"sint above 32 bits", {0x00, 0x00, 0x00, 0x00, 0x01, 0xff, 0xff, 0xff, 0xff}, 1},
        {"float without its bytes", {0x05, 0x00, 0x00}, 2},
        {"integer float without its integer", {0x04}, 2},
    };
    for (const Case& c : cases) {
        CCBStreamReader in(c.bytes.data(), c.bytes.size());
        // Captures the reader so that EXPECT_THROW evaluates a single read per case.
        auto read = [&] {
            if (c.kind == 0) {
                in.readUInt();
            } else if (c.kind == 1) {
                in.readSInt();
            } else {
                in.readFloat();
            }
        };
        // Only the exception type is checked, not its message.
        EXPECT_THROW(read(), CCBFormatError) << c.what;
    }
}
