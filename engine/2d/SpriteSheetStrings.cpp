/*
 * Parses the brace notation sprite sheets use into Vec2, Size and Rect. Every pair goes through
 * readPair, which takes the first "{...}" it finds and splits its contents at the single comma
 * with atof. RectFromString strips the outermost braces, splits the rest at the first "}," and
 * parses each half as a pair. Any failure gives zero values.
 */
#include "2d/SpriteSheetStrings.h"

#include <algorithm>
#include <cstdlib>

NS_CC_BEGIN

namespace {

// Reads "{a,b}" at the start of `text` (leading spaces allowed); exactly one comma inside.
bool readPair(const std::string& text, float* a, float* b)
{
    const size_t open = text.find('{');
    // The '}' search starts at the opening brace, so a stray '}' before it is ignored. With no '{'
    // the search starts at 0, and the next line rejects the text anyway.
    const size_t close = text.find('}', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return false;
    const std::string inside = text.substr(open + 1, close - open - 1);
    // Nested braces are rejected here, so "{{1,2},{3,4}}" is not a pair: its first brace span
    // holds "{1,2".
    if (inside.find('{') != std::string::npos || std::count(inside.begin(), inside.end(), ',') != 1) return false;
    const size_t comma = inside.find(',');
    *a = static_cast<float>(std::atof(inside.substr(0, comma).c_str()));
    *b = static_cast<float>(std::atof(inside.substr(comma + 1).c_str()));
    return true;
}

}  // namespace

Vec2 PointFromString(const std::string& text)
{
    float x = 0, y = 0;
    return readPair(text, &x, &y) ? Vec2(x, y) : Vec2::ZERO;
}

Size SizeFromString(const std::string& text)
{
    float w = 0, h = 0;
    return readPair(text, &w, &h) ? Size(w, h) : Size(0, 0);
}

Rect RectFromString(const std::string& text)
{
    const size_t outerOpen = text.find('{');
    const size_t outerClose = text.rfind('}');
    if (outerOpen == std::string::npos || outerClose == std::string::npos || outerClose <= outerOpen) {
        return Rect(0, 0, 0, 0);
    }
    const std::string inner = text.substr(outerOpen + 1, outerClose - outerOpen - 1);
    const size_t split = inner.find("},");
    if (split == std::string::npos) return Rect(0, 0, 0, 0);
    float x = 0, y = 0, w = 0, h = 0;
    // For "{{1,2},{3,4}}" the inner text is "{1,2},{3,4}" and the split falls at 4. The halves
    // "{1,2}" and "{3,4}" give x=1, y=2, w=3, h=4.
    if (!readPair(inner.substr(0, split + 1), &x, &y) || !readPair(inner.substr(split + 2), &w, &h)) {
        return Rect(0, 0, 0, 0);
    }
    return Rect(x, y, w, h);
}

NS_CC_END
