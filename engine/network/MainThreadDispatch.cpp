/*
 * Passes work to the Director's scheduler, which runs it on the main thread.
 */
#include "network/MainThreadDispatch.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"

namespace cocos2d {
namespace network {

void runOnMainThread(std::function<void()> work)
{
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(std::move(work));
}

}  // namespace network
}  // namespace cocos2d
