#pragma once
// Work handed to the main thread by other threads (transfers, audio devices, ...).
#include <functional>

namespace cocos2d {

// Queues `work` on the living Director's scheduler, to run on the main thread at the end of its
// next update. Safe on any thread, and the way for another thread to reach the main thread: it
// never makes a Director. Once the Director is going, nothing is queued: `work` is dropped on the
// calling thread, so it must hold nothing that only the main thread may let go of, and false is
// returned.
bool postToMainThread(std::function<void()> work);

}  // namespace cocos2d
