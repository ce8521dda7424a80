/*
 * Checks the MD5 class against known digests and checks that feeding the data in pieces gives the
 * same digest as hashing it whole. It also checks that the digest can be read only after finish
 * and that a second finish leaves it unchanged.
 */
#include "shelf/MD5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds the bytes to one MD5 object in the given piece sizes, then passes the remainder in a last
// addData call, which may have length zero. The pieces must not add up to more than bytes.size();
// the caller filters out lists that do.
std::string digestInPieces(const std::string& bytes, const std::vector<size_t>& pieces)
{
    MD5 md5;
    size_t offset = 0;
    for (size_t piece : pieces) {
        md5.addData(bytes.data() + offset, static_cast<uint32_t>(piece));
        offset += piece;
    }
    md5.addData(bytes.data() + offset, static_cast<uint32_t>(bytes.size() - offset));
    return md5.finish().hexString();
}

TEST(MD5, GivesTheReferenceDigests)
{
    // Each pair is an input and its expected lowercase hex digest, starting with the empty input.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(MD5::hexDigestOf(v.first), v.second) << '"' << v.first << '"';
    }
}

TEST(MD5, PiecesAcrossBlockBoundariesGiveTheSameDigest)
{
    // Lengths around both padding cases (55/56 bytes left in the last block) and whole blocks.
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string bytes(length, '\0');
        // Byte i is i*7+3, wrapped to char. This gives a repeatable pattern whose digest depends
        // on the position of each byte.
        for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        const std::string whole = MD5::hexDigestOf(bytes);
        for (const std::vector<size_t>& pieces :
             std::vector<std::vector<size_t>>{{1}, {63}, {64}, {65}, {63, 1}, {64, 0, 1}, {32, 32, 32}, {7, 13, 44}}) {
            size_t total = 0;
            for (size_t p : pieces) total += p;
            // Piece lists longer than the input are skipped. For example, {32, 32, 32} adds up to
            // 96, so it runs only for lengths 119 and above, and {64, 0, 1} also passes a
            // zero-length piece.
            if (total > length) continue;
            EXPECT_EQ(digestInPieces(bytes, pieces), whole) << "length " << length;
        }
    }
}

TEST(MD5, DigestOnlyAfterFinishAndFinishOnlyOnce)
{
    MD5 md5;
    md5.addData("abc", 3);
    // Before finish, hexString is empty rather than a partial digest.
    EXPECT_EQ(md5.hexString(), "");
    EXPECT_EQ(md5.finish().hexString(), "900150983cd24fb0d6963f7d28e17f72");
    // A second finish must not pad again or change the digest, as the next line checks.
    md5.finish();
    EXPECT_EQ(md5.hexString(), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
