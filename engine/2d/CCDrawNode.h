#pragma once
// Straight lines of a given width, drawn as thin solid quads. Enough for underlines and rules;
// there are no curves, polygons or dots.
#include "2d/CCNode.h"

NS_CC_BEGIN

class DrawNode : public Node {
public:
    static DrawNode* create();

    // Removes every line drawn so far.
    void clear();
    void setLineWidth(float lineWidth) { _lineWidth = lineWidth; }
    float getLineWidth() const { return _lineWidth; }
    // A segment `getLineWidth()` wide, centred on the line from `from` to `to`.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);

protected:
    float _lineWidth = 1.0f;
};

NS_CC_END
