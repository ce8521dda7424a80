/*
 * Byte-wise string helpers built on the standard library. Each returns a new string and leaves its
 * input unchanged.
 */
#include "common/StringUtils.h"

#include <sstream>

std::string longToString(long long value) { return string_format("%lld", value); }

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to)
{
    std::string result = text;
    if (from.empty()) {
        return result;
    }
    size_t pos = 0;
    while ((pos = result.find(from, pos)) != std::string::npos) {
        result.replace(pos, from.size(), to);
        // Skipping past the inserted text ends the loop even when `to` contains `from`: replacing
        // "a" with "aa" turns "aa" into "aaaa".
        pos += to.size();
    }
    return result;
}

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string trimLeft(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && isAsciiSpace(text[start])) {
        ++start;
    }
    // Text made only of white space gives an empty string.
    return text.substr(start);
}

std::string trimRight(const std::string& text)
{
    size_t end = text.size();
    while (end > 0 && isAsciiSpace(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

std::string trim(const std::string& text) { return trimLeft(trimRight(text)); }

std::string toUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

std::string toLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::vector<std::string> split(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    // getline yields no piece for empty text or after a final delimiter, so "" gives none and "a,"
    // gives one.
    while (std::getline(stream, piece, delimiter)) {
        pieces.push_back(piece);
    }
    return pieces;
}
