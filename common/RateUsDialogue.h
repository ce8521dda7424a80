#pragma once
// Decides when to ask the platform for its store-review prompt. Counts finished pictures in the
// settings store; a new app version starts the count afresh. Keeps no state in memory.

#include <cstdint>
#include <string>

class RateUsDialogue {
public:
    // At launch: a changed version resets score and flag; the version seen is stored.
    static void checkAppVersion();

    static int getScore();
    static void setScore(int score);
    static void addScore(int n);

    static bool isRated();
    static void setRated(bool rated);

    // Requests the review once the score reaches the threshold that applies.
    static void showIfNeeded(int thresholdNotRated, int thresholdRated);
    // Requests the review unless the last request is less than 300 seconds away.
    static void show();

    // The version stored at the last launch is compared with this one.
    static std::string currentAppVersion();
    // Seconds since 1970, cut to 32 bits as the stored value is.
    static int32_t currentTime();
};

// Tests replace the clock; the game reads the system time.
class RateUsDialogueClock {
public:
    static void set(int64_t (*now)());
    static void reset();
};
