#pragma once
#include "base/CCRef.h"
#include "math/Vec2.h"

NS_CC_BEGIN

// One finger (or the mouse). Positions are kept in view coordinates (points, y down) and
// converted to world coordinates (y up) when asked.
class Touch : public Ref {
public:
    enum class DispatchMode { ALL_AT_ONCE, ONE_BY_ONE };

    Touch() = default;

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const;
    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }

    // Starts the touch at a view point (the previous point is the same).
    void setTouchInfo(int id, float x, float y);
    int getID() const { return _id; }

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
};

NS_CC_END
