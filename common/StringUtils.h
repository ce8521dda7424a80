#pragma once
// Text helpers shared by every scene. All of them treat text as bytes of UTF-8: only the
// ASCII letters and the ASCII white-space bytes are ever classified, so bytes of multi-byte
// characters pass through untouched.

#include <cstdio>
#include <string>
#include <vector>

#include "base/CCConsole.h"

std::string longToString(long long value);

// Every occurrence of `from` replaced by `to`, scanning on after each replacement so the
// inserted text is never searched again. An empty `from` leaves the text as it is.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);

std::string trimLeft(const std::string& text);
std::string trimRight(const std::string& text);
std::string trim(const std::string& text);
std::string toUpper(const std::string& text);
std::string toLower(const std::string& text);

// ASCII white space: space, tab, line feed, vertical tab, form feed, carriage return.
bool isAsciiSpace(char c);

// Pieces between delimiters; "a,,b" gives three pieces, a trailing delimiter adds none.
std::vector<std::string> split(const std::string& text, char delimiter);

// printf into a string. A format the C library refuses gives an empty string and a log line.
template <typename... Args>
std::string string_format(const std::string& format, Args... args)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    const int length = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (length < 0) {
        cocos2d::log("string_format: cannot format \"%s\"", format.c_str());
        return std::string();
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), args...);
#pragma GCC diagnostic pop
    return std::string(buffer.data(), static_cast<size_t>(length));
}
