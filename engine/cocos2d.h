#pragma once
// The engine's umbrella header: everything the game includes through "cocos2d.h".
// Areas are picked up as their headers exist, so each can land on its own.

#include "platform/CCPlatformMacros.h"
#include "base/ccMacros.h"
#include "base/CCConsole.h"
#include "base/CCRef.h"
#include "base/CCAutoreleasePool.h"
#include "base/ccTypes.h"
#include "math/CCMath.h"
#if __has_include("base/CCVector.h")
#include "base/CCVector.h"
#endif
#if __has_include("base/CCMap.h")
#include "base/CCMap.h"
#endif
#if __has_include("base/CCValue.h")
#include "base/CCValue.h"
#endif
#if __has_include("base/CCData.h")
#include "base/CCData.h"
#endif
#if __has_include("base/CCUserDefault.h")
#include "base/CCUserDefault.h"
#endif
#if __has_include("base/CCDirector.h")
#include "base/CCDirector.h"
#endif
#if __has_include("base/CCScheduler.h")
#include "base/CCScheduler.h"
#endif
#if __has_include("base/CCTouch.h")
#include "base/CCTouch.h"
#endif
#if __has_include("base/CCEvent.h")
#include "base/CCEvent.h"
#endif
#if __has_include("base/CCEventTouch.h")
#include "base/CCEventTouch.h"
#endif
#if __has_include("base/CCEventKeyboard.h")
#include "base/CCEventKeyboard.h"
#endif
#if __has_include("base/CCEventCustom.h")
#include "base/CCEventCustom.h"
#endif
#if __has_include("base/CCEventListener.h")
#include "base/CCEventListener.h"
#endif
#if __has_include("base/CCEventListenerTouch.h")
#include "base/CCEventListenerTouch.h"
#endif
#if __has_include("base/CCEventListenerKeyboard.h")
#include "base/CCEventListenerKeyboard.h"
#endif
#if __has_include("base/CCEventListenerCustom.h")
#include "base/CCEventListenerCustom.h"
#endif
#if __has_include("base/CCEventDispatcher.h")
#include "base/CCEventDispatcher.h"
#endif
#if __has_include("base/ccUtils.h")
#include "base/ccUtils.h"
#endif
#if __has_include("platform/CCFileUtils.h")
#include "platform/CCFileUtils.h"
#endif
#if __has_include("platform/CCImage.h")
#include "platform/CCImage.h"
#endif
#if __has_include("platform/CCGLView.h")
#include "platform/CCGLView.h"
#endif
#if __has_include("platform/HeadlessGLView.h")
#include "platform/HeadlessGLView.h"
#endif
#if __has_include("platform/CCApplication.h")
#include "platform/CCApplication.h"
#endif
#if __has_include("platform/desktop/CCGLViewImpl-desktop.h")
#include "platform/desktop/CCGLViewImpl-desktop.h"
#endif
#if __has_include("renderer/CCTexture2D.h")
#include "renderer/CCTexture2D.h"
#endif
#if __has_include("renderer/CCTextureCache.h")
#include "renderer/CCTextureCache.h"
#endif
#if __has_include("renderer/CCRenderer.h")
#include "renderer/CCRenderer.h"
#endif
#if __has_include("renderer/CCScreenCapture.h")
#include "renderer/CCScreenCapture.h"
#endif
#if __has_include("renderer/CCGLProgram.h")
#include "renderer/CCGLProgram.h"
#endif
#if __has_include("2d/CCNode.h")
#include "2d/CCNode.h"
#endif
#if __has_include("2d/CCScene.h")
#include "2d/CCScene.h"
#endif
#if __has_include("2d/CCLayer.h")
#include "2d/CCLayer.h"
#endif
#if __has_include("2d/CCSprite.h")
#include "2d/CCSprite.h"
#endif
#if __has_include("2d/CCSpriteFrame.h")
#include "2d/CCSpriteFrame.h"
#endif
#if __has_include("2d/CCSpriteFrameCache.h")
#include "2d/CCSpriteFrameCache.h"
#endif
#if __has_include("ui/UIScale9Sprite.h")
#include "ui/UIScale9Sprite.h"
#endif
#if __has_include("2d/CCSpriteBatchNode.h")
#include "2d/CCSpriteBatchNode.h"
#endif
#if __has_include("2d/CCCamera.h")
#include "2d/CCCamera.h"
#endif
#if __has_include("2d/CCAction.h")
#include "2d/CCAction.h"
#endif
#if __has_include("2d/CCActionInterval.h")
#include "2d/CCActionInterval.h"
#endif
#if __has_include("2d/CCActionInstant.h")
#include "2d/CCActionInstant.h"
#endif
#if __has_include("2d/CCActionEase.h")
#include "2d/CCActionEase.h"
#endif
#if __has_include("2d/CCActionManager.h")
#include "2d/CCActionManager.h"
#endif
#if __has_include("2d/CCTweenFunction.h")
#include "2d/CCTweenFunction.h"
#endif
#if __has_include("2d/CCAnimation.h")
#include "2d/CCAnimation.h"
#endif
#if __has_include("2d/CCTransition.h")
#include "2d/CCTransition.h"
#endif
#if __has_include("2d/CCLabel.h")
#include "2d/CCLabel.h"
#endif
#if __has_include("2d/CCDrawNode.h")
#include "2d/CCDrawNode.h"
#endif
#if __has_include("2d/CCRenderTexture.h")
#include "2d/CCRenderTexture.h"
#endif
#if __has_include("2d/CCProgressTimer.h")
#include "2d/CCProgressTimer.h"
#endif
#if __has_include("2d/CCParticleSystem.h")
#include "2d/CCParticleSystem.h"
#endif
#if __has_include("2d/CCParticleSystemQuad.h")
#include "2d/CCParticleSystemQuad.h"
#endif
#if __has_include("2d/CCDrawNode.h")
#include "2d/CCDrawNode.h"
#endif
#if __has_include("2d/CCClippingNode.h")
#include "2d/CCClippingNode.h"
#endif
#if __has_include("2d/CCMenu.h")
#include "2d/CCMenu.h"
#endif
#if __has_include("2d/CCMenuItem.h")
#include "2d/CCMenuItem.h"
#endif
#if __has_include("extensions/GUI/CCScrollView/CCScrollView.h")
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#endif
