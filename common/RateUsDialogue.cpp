/*
 * Keeps the review-request state in UserDefault: a score, a rated flag, the app version it belongs
 * to, and the time of the last request. checkAppVersion clears the score and flag when the version
 * changes. showIfNeeded compares the score with one of two thresholds and calls show. show
 * requests a store review no more often than every 300 seconds and then resets the score. The
 * clock is a replaceable function pointer, so tests can fix the time.
 */
#include "common/RateUsDialogue.h"

#include <cstdlib>
#include <ctime>

#include "base/CCConsole.h"
#include "base/CCUserDefault.h"
#include "common/PlatformServices.h"

namespace {

const char* const kAppVersionKey = "RateUsDialogue_AppVersion";
const char* const kScoreKey = "RateUsDialogue_Score";
const char* const kRatedKey = "RateUsDialogue_Rated";
const char* const kLastShownTimeKey = "RateUsDialoguePreferencesKey_LastShownTime";
const int64_t kMinimumSecondsBetweenRequests = 300;

int64_t systemNow() { return static_cast<int64_t>(std::time(nullptr)); }

int64_t (*clockNow)() = systemNow;

cocos2d::UserDefault* store() { return cocos2d::UserDefault::getInstance(); }

}  // namespace

// A null function restores the system clock, so clockNow is never null.
void RateUsDialogueClock::set(int64_t (*now)()) { clockNow = now ? now : systemNow; }
void RateUsDialogueClock::reset() { clockNow = systemNow; }

std::string RateUsDialogue::currentAppVersion() { return getAppShortVersionString(); }

int32_t RateUsDialogue::currentTime()
{
    // The stored time is a 32-bit integer; keep the low 32 bits as the platform value did.
    return static_cast<int32_t>(static_cast<uint32_t>(clockNow()));
}

void RateUsDialogue::checkAppVersion()
{
    const std::string version = currentAppVersion();
    const std::string stored = store()->getStringForKey(kAppVersionKey, "");
    // On first run the stored version is empty, so nothing is reset; the current version is
    // written in every case.
    if (!stored.empty() && stored != version) {
        setScore(0);
        setRated(false);
    }
    store()->setStringForKey(kAppVersionKey, version);
}

int RateUsDialogue::getScore() { return store()->getIntegerForKey(kScoreKey, 0); }
void RateUsDialogue::setScore(int score) { store()->setIntegerForKey(kScoreKey, score); }
void RateUsDialogue::addScore(int n) { setScore(getScore() + n); }
bool RateUsDialogue::isRated() { return store()->getBoolForKey(kRatedKey, false); }
void RateUsDialogue::setRated(bool rated) { store()->setBoolForKey(kRatedKey, rated); }

void RateUsDialogue::showIfNeeded(int thresholdNotRated, int thresholdRated)
{
    const int threshold = isRated() ? thresholdRated : thresholdNotRated;
    // The comparison is unsigned, so a negative score passes any non-negative threshold, and a
    // threshold of 0 always passes.
    if (static_cast<uint32_t>(getScore()) < static_cast<uint32_t>(threshold)) {
        return;
    }
    show();
}

void RateUsDialogue::show()
{
    const int32_t now = currentTime();
    const int32_t last = store()->getIntegerForKey(kLastShownTimeKey, 0);
    // In 64 bits: two 32-bit times far apart would overflow a 32-bit difference.
    const int64_t elapsed = std::llabs(static_cast<int64_t>(last) - static_cast<int64_t>(now));
    if (elapsed < kMinimumSecondsBetweenRequests) {
        cocos2d::log("popup was shown %i seconds ago", static_cast<int>(elapsed));
        return;
    }
    store()->setIntegerForKey(kLastShownTimeKey, now);
    requestStoreReview();
    // The flag is set once the request is made, whatever the user does; afterwards showIfNeeded
    // uses thresholdRated.
    setRated(true);
    setScore(0);
}
