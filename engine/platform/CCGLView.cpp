/*
 * Maps a platform window onto the game's design resolution and turns raw touch and key input into
 * engine events. setFrameSize(), setWindowSize() and setDesignResolutionSize() each recompute the
 * scales and viewport through updateDesignResolutionSize(), which fits the design area into the
 * frame by the resolution policy, then the frame into the window, and tells the Director. The
 * touch handlers share the _touches map from platform touch id to Touch: a new touch gets a free
 * index, points are converted with frameToView(), and each call dispatches at most one EventTouch,
 * with end and cancel releasing the Touch after dispatch.
 */
#include "platform/CCGLView.h"

#include <algorithm>
#include <cmath>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"

NS_CC_BEGIN

GLContextAttrs GLView::_glContextAttrs = {5, 6, 5, 0, 16, 0, 0};

void GLView::setGLContextAttrs(GLContextAttrs& glContextAttrs) { _glContextAttrs = glContextAttrs; }

GLContextAttrs GLView::getGLContextAttrs() { return _glContextAttrs; }

GLView::GLView() = default;

GLView::~GLView()
{
    // Touches still down at destruction were never ended, so their references are released here.
    for (auto& entry : _touches) entry.second->release();
}

namespace {

// Where a frame shows in a window: one scale for both sides, as large as fits, centred on whole
// pixels with the same bar on both sides.
Rect fitFrameInWindow(const Size& frame, const Size& window)
{
    // A window with no area, or one equal to the frame, uses the frame at the origin unscaled.
    if (window.width <= 0 || window.height <= 0 || frame.equals(window)) return Rect(Vec2::ZERO, frame);
    const float fit = std::min(window.width / frame.width, window.height / frame.height);
    // Example: frame 960x640 in a 1280x720 window: fit = min(1.333, 1.125) = 1.125, scaled width
    // 1080, barX = floor(200 / 2) = 100, barY = 0, giving Rect(100, 0, 1080, 720).
    const float barX = std::max(0.0f, std::floor((window.width - std::round(frame.width * fit)) / 2));
    const float barY = std::max(0.0f, std::floor((window.height - std::round(frame.height * fit)) / 2));
    return Rect(barX, barY, window.width - 2 * barX, window.height - 2 * barY);
}

}  // namespace

void GLView::setFrameSize(float width, float height)
{
    _screenSize = Size(width, height);
    // Nothing is recomputed until a design resolution has been set.
    if (_resolutionPolicy != ResolutionPolicy::UNKNOWN) updateDesignResolutionSize();
}

void GLView::setWindowSize(float width, float height)
{
    if (width <= 0.0f || height <= 0.0f) return;  // a minimised window keeps what it had
    _windowSize = Size(width, height);
    if (_resolutionPolicy != ResolutionPolicy::UNKNOWN) updateDesignResolutionSize();
}

// Before any window size is set, the frame size is used.
Size GLView::getWindowSize() const { return _windowSize.width > 0 ? _windowSize : _screenSize; }

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy)
{
    // A rejected call leaves the earlier design size and policy in place.
    if (width <= 0.0f || height <= 0.0f || resolutionPolicy == ResolutionPolicy::UNKNOWN) {
        log("GLView: design resolution %gx%g ignored: it must be positive with a known policy", width, height);
        return;
    }
    _designResolutionSize = Size(width, height);
    _resolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize()
{
    // Recomputing is skipped until both sizes are positive, but the Director is told either way.
    if (_screenSize.width > 0 && _screenSize.height > 0 && _designResolutionSize.width > 0 &&
        _designResolutionSize.height > 0) {
        // The policy fits the design area to the frame; the frame is then fitted to the window.
        _frameInWindow = fitFrameInWindow(_screenSize, getWindowSize());
        _scaleX = _screenSize.width / _designResolutionSize.width;
        _scaleY = _screenSize.height / _designResolutionSize.height;
        switch (_resolutionPolicy) {
        // Example: frame 960x720 and design 480x320 give scales 2 and 2.25; NO_BORDER takes 2.25
        // for both so the design fills the frame and is cropped, SHOW_ALL takes 2 so all of it
        // shows with bars.
        case ResolutionPolicy::NO_BORDER: _scaleX = _scaleY = std::max(_scaleX, _scaleY); break;
        case ResolutionPolicy::SHOW_ALL: _scaleX = _scaleY = std::min(_scaleX, _scaleY); break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            // Example: frame 1136x640, design 480x320: scale 2 from the height, width becomes
            // ceil(1136 / 2) = 568; the design size itself changes, so later recomputes start from
            // 568.
            _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
            break;
        default: break;
        }
        // Frame-only scales are kept for getVisibleSize(); _scaleX and _scaleY go on to include
        // the window fit.
        _frameScaleX = _scaleX;
        _frameScaleY = _scaleY;
        // The design area, scaled, centred in the frame.
        const float viewWidth = _designResolutionSize.width * _scaleX;
        const float viewHeight = _designResolutionSize.height * _scaleY;
        // With NO_BORDER the view can exceed the frame and the origin goes negative: 480x320 at
        // 2.25 is 1080x720 in a 960x720 frame, so x = -60.
        const Rect inFrame((_screenSize.width - viewWidth) / 2, (_screenSize.height - viewHeight) / 2, viewWidth,
                           viewHeight);
        _viewPortRect = frameToWindow(inFrame);
        // The final scales turn design units into window pixels, matching the window-space
        // viewport that frameToView() subtracts.
        _scaleX *= _frameInWindow.size.width / _screenSize.width;
        _scaleY *= _frameInWindow.size.height / _screenSize.height;
    }
    Director::getInstance()->updateWinSizeFromView(this);
}

Rect GLView::frameToWindow(const Rect& inFrame) const
{
    // When the frame fills the window at the origin, frame and window coordinates coincide.
    if (_frameInWindow.equals(Rect(Vec2::ZERO, _screenSize))) return inFrame;
    // Fractions of the frame first, so that the frame's own edges land on whole pixels.
    const float width = _frameInWindow.size.width, height = _frameInWindow.size.height;
    return Rect(_frameInWindow.origin.x + inFrame.origin.x / _screenSize.width * width,
                _frameInWindow.origin.y + inFrame.origin.y / _screenSize.height * height,
                inFrame.size.width / _screenSize.width * width, inFrame.size.height / _screenSize.height * height);
}

Size GLView::getVisibleSize() const
{
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        // Example: a 960x720 frame at 2.25 shows 426.67x320 of the 480x320 design.
        return Size(_screenSize.width / _frameScaleX, _screenSize.height / _frameScaleY);
    }
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const
{
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        // The cropped part is split evenly: (480 - 426.67) / 2 = 26.67 in that example.
        return Vec2((_designResolutionSize.width - visible.width) / 2,
                    (_designResolutionSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

Vec2 GLView::frameToView(float x, float y) const
{
    // x and y are taken in the space of _viewPortRect, which frameToWindow() places in window
    // pixels; no axis is flipped here.
    return Vec2((x - _viewPortRect.origin.x) / _scaleX, (y - _viewPortRect.origin.y) / _scaleY);
}

int GLView::unusedTouchIndex() const
{
    // Returns the smallest index from 0 not held by a live touch, or -1 when all MAX_TOUCHES are
    // taken.
    for (int index = 0; index < EventTouch::MAX_TOUCHES; ++index) {
        bool used = false;
        for (const auto& entry : _touches) used = used || entry.second->getID() == index;
        if (!used) return index;
    }
    return -1;
}

std::vector<Touch*> GLView::getAllTouches() const
{
    std::vector<Touch*> touches;
    for (const auto& entry : _touches) touches.push_back(entry.second);
    return touches;
}

void GLView::handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[])
{
    std::vector<Touch*> began;
    for (int i = 0; i < num; ++i) {
        // A repeated begin for an id already down is ignored and keeps its first Touch.
        if (_touches.count(ids[i]) != 0) continue;  // already down
        int index = unusedTouchIndex();
        if (index < 0) {
            log("GLView: more than %d touches at once, touch ignored", EventTouch::MAX_TOUCHES);
            continue;
        }
        // The new Touch is held by _touches until its end or cancel, or until the destructor.
        Touch* touch = new Touch();
        Vec2 point = frameToView(xs[i], ys[i]);
        touch->setTouchInfo(index, point.x, point.y);
        _touches[ids[i]] = touch;
        began.push_back(touch);
    }
    // No event is sent when every touch was skipped.
    if (began.empty()) return;
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::BEGAN);
    event.setTouches(began);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[])
{
    std::vector<Touch*> moved;
    for (int i = 0; i < num; ++i) {
        auto it = _touches.find(ids[i]);
        if (it == _touches.end()) continue;  // never began (pressed outside, or too many)
        Vec2 point = frameToView(xs[i], ys[i]);
        // The index stays the same; only the position changes.
        it->second->setTouchInfo(it->second->getID(), point.x, point.y);
        moved.push_back(it->second);
    }
    if (moved.empty()) return;
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::MOVED);
    event.setTouches(moved);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[])
{
    handleTouchesOfEndOrCancel(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[])
{
    handleTouchesOfEndOrCancel(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void GLView::handleTouchesOfEndOrCancel(EventTouch::EventCode eventCode, int num, intptr_t ids[], float xs[],
                                        float ys[])
{
    std::vector<Touch*> finished;
    for (int i = 0; i < num; ++i) {
        auto it = _touches.find(ids[i]);
        if (it == _touches.end()) continue;
        Vec2 point = frameToView(xs[i], ys[i]);
        it->second->setTouchInfo(it->second->getID(), point.x, point.y);
        finished.push_back(it->second);
        // Erased before dispatch so the id can begin again, while the Touch itself lives on in
        // finished.
        _touches.erase(it);
    }
    if (finished.empty()) return;
    EventTouch event;
    event.setEventCode(eventCode);
    event.setTouches(finished);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    // Released only after dispatch so listeners receive live touches.
    for (Touch* touch : finished) touch->release();
}

void GLView::handleKeyEvent(EventKeyboard::KeyCode keyCode, bool isPressed)
{
    // Backspace is sent as the back key, so a KEY_BACK listener receives both.
    if (keyCode == EventKeyboard::KeyCode::KEY_BACKSPACE) keyCode = EventKeyboard::KeyCode::KEY_BACK;
    EventKeyboard event(keyCode, isPressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

NS_CC_END
