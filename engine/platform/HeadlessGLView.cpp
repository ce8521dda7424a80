/*
 * Builds a headless view with nothrow new, names it, sets its frame size, and returns it
 * autoreleased, or nullptr if allocation fails.
 */
#include "platform/HeadlessGLView.h"

#include <new>

NS_CC_BEGIN

HeadlessGLView* HeadlessGLView::create(const Size& frameSize, const std::string& viewName)
{
    auto* view = new (std::nothrow) HeadlessGLView();
    if (view == nullptr) return nullptr;
    view->setViewName(viewName);
    view->setFrameSize(frameSize.width, frameSize.height);
    view->autorelease();
    return view;
}

NS_CC_END
