#include "platform/desktop/RootViewController.h"

#include <cstdio>

#include "base/CCDirector.h"
#include "common/LayoutHelpers.h"
#include "platform/CCApplication.h"
#include "platform/desktop/CCGLViewImpl-desktop.h"

namespace {

RootViewController* sharedInstance = nullptr;

}  // namespace

RootViewController::RootViewController() { sharedInstance = this; }

RootViewController::~RootViewController()
{
    if (sharedInstance == this) {
        sharedInstance = nullptr;
    }
}

RootViewController* RootViewController::sharedController()
{
    if (!sharedInstance) {
        // Lives until exit, like the one the application delegate makes.
        new RootViewController();
    }
    return sharedInstance;
}

int RootViewController::loadView(const cocos2d::Size& frameSize)
{
    cocos2d::Application* application = cocos2d::Application::getInstance();
    application->initGLContextAttrs();
    std::printf("frame size: %f, %f\n", frameSize.width, frameSize.height);
    // Very long screens keep the GL view inside a plain container; on the desktop both cases
    // give the view the whole window.
    hostsViewInContainer_ = isWideScreen(frameSize);
    cocos2d::GLView* view =
        cocos2d::GLViewImpl::createWithRect("KoruZud", cocos2d::Rect(0.0f, 0.0f, frameSize.width, frameSize.height));
    if (!view) {
        // The view has said why (no display, no OpenGL); there is nothing to show the game on.
        return 1;
    }
    cocos2d::Director::getInstance()->setOpenGLView(view);
    return application->run();
}

bool RootViewController::isWideScreen(const cocos2d::Size& frameSize) { return aspectRatioOf(frameSize) > 2.0f; }
