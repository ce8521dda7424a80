#pragma once
// Internal to the network module: hands work from a transfer thread to the main thread.
#include <functional>

namespace cocos2d {
namespace network {

// Queues `work` to run on the main thread at the end of the scheduler's next update.
void runOnMainThread(std::function<void()> work);

}  // namespace network
}  // namespace cocos2d
