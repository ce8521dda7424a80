#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/HeapRelease.h"
#include "cocos2d.h"
#include "support/ProcessMemory.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr size_t kHoleBytes = 48 * kMiB;

using kz_test::residentMiB;

// Memory freed in the middle of the heap, as a scene's load leaves it: many blocks below the
// size the allocator maps on its own, written to so they are resident, then all freed but the
// highest one, which keeps the heap's end in place (so free() alone cannot shrink it).
class HeapHole {
public:
    HeapHole()
    {
        std::vector<char*> blocks;
        for (size_t made = 0; made < kHoleBytes; made += kBlock) {
            char* block = static_cast<char*>(std::malloc(kBlock));
            std::memset(block, 1, kBlock);
            blocks.push_back(block);
            if (!_pin || std::less<char*>()(_pin, block)) _pin = block;
        }
        for (char* block : blocks) {
            if (block != _pin) std::free(block);
        }
    }
    ~HeapHole() { std::free(_pin); }

private:
    static constexpr size_t kBlock = 64 * 1024;
    char* _pin = nullptr;
};

// gcc names an AddressSanitizer build with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define KZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KZ_ADDRESS_SANITIZER 1
#endif
#endif

bool allocatorCanRelease()
{
#if defined(KZ_ADDRESS_SANITIZER)
    return false;  // the sanitizer's allocator keeps freed memory in quarantine on purpose
#elif defined(__GLIBC__)
    return true;
#else
    return false;
#endif
}

}  // namespace

TEST(HeapRelease, FreedMemoryInsideTheHeapGoesBackToTheSystem)
{
    if (!allocatorCanRelease()) GTEST_SKIP() << "this allocator keeps freed memory";
    auto hole = std::make_unique<HeapHole>();
    const double withHole = residentMiB();
    EXPECT_TRUE(releaseFreeHeapMemory());
    EXPECT_LT(residentMiB(), withHole - 32.0);
}

// A picture decoded on a worker thread and freed on the main thread, after an even larger buffer
// was freed (which would otherwise raise the size the allocator maps on its own), while the
// worker's later allocations sit behind it: its pages go back with the free itself.
TEST(HeapRelease, ALargeBufferFromAnotherThreadGoesBackWhenFreed)
{
    if (!allocatorCanRelease()) GTEST_SKIP() << "this allocator keeps freed memory";
    keepLargeBuffersOutOfTheHeap();
    char* volatile larger = static_cast<char*>(std::malloc(24 * kMiB));
    larger[0] = 1;
    std::free(larger);
    constexpr size_t kPictureBytes = 16 * kMiB;
    char* picture = nullptr;
    void* keptAfterIt = nullptr;  // what the worker made next: keeps the picture off its heap's end
    std::thread([&picture, &keptAfterIt] {
        picture = static_cast<char*>(std::malloc(kPictureBytes));
        std::memset(picture, 1, kPictureBytes);
        keptAfterIt = std::malloc(64 * 1024);
    }).join();
    const double withPicture = residentMiB();
    std::free(picture);
    EXPECT_LT(residentMiB(), withPicture - 12.0);
    std::free(keptAfterIt);
}

class HeapReleaseOnSceneChange : public kz::test::EngineTest, public ::testing::WithParamInterface<const char*> {};

// Pushing a scene over another, like replacing it or purging the caches, gives back what was
// freed before, when the frame ends.
TEST_P(HeapReleaseOnSceneChange, WhenTheFrameEnds)
{
    if (!allocatorCanRelease()) GTEST_SKIP() << "this allocator keeps freed memory";
    runScene(Scene::create());
    step(2);
    auto hole = std::make_unique<HeapHole>();
    const double withHole = residentMiB();
    const std::string change = GetParam();
    if (change == "push") {
        director()->pushScene(Scene::create());
    } else if (change == "replace") {
        director()->replaceScene(Scene::create());
    } else {
        director()->purgeCachedData();
    }
    step(1);
    EXPECT_LT(residentMiB(), withHole - 32.0);
}

INSTANTIATE_TEST_SUITE_P(SceneChanges, HeapReleaseOnSceneChange, ::testing::Values("push", "replace", "purge"));
