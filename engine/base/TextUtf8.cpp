/*
 * Converts between UTF-8 bytes and UTF-32 code points, putting U+FFFD in place of every malformed,
 * truncated, overlong or surrogate sequence instead of failing. Decoding reads the length from the
 * lead byte, then folds in six bits from each continuation byte. It checks the assembled value
 * before accepting it.
 */
#include "base/TextUtf8.h"

NS_CC_BEGIN

namespace {
const char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts, or 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they can only start overlong two-byte forms. F5 and above are
    // left out because they would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}
}  // namespace

std::u32string utf8ToUtf32(const std::string& text)
{
    std::u32string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = sequenceLength(lead);
        // An unknown lead byte, or a sequence that runs past the end, yields one U+FFFD and moves
        // on by a single byte.
        if (length == 0 || i + length > text.size()) {
            result.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For C3 A9, 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : (lead & (0x7F >> length));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (!valid || overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            result.push_back(kReplacement);
            // Advancing by one byte instead of the full sequence length lets a valid lead byte
            // inside the bad sequence start the next character.
            ++i;
            continue;
        }
        result.push_back(code);
        i += static_cast<size_t>(length);
    }
    return result;
}

std::string utf32ToUtf8(const std::u32string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char32_t code : text) {
        // Code points that UTF-8 cannot encode are written as U+FFFD, which comes out as the three
        // bytes EF BF BD.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (code >> 6)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (code >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (code >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

NS_CC_END
