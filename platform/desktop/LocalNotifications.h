#pragma once
// Reminders scheduled for later, kept in a small schedule file in the writable folder (the
// desktop has no notification centre that outlives the process). Each entry holds the fire
// time, the time zone, the texts and the identifier that cancelling matches.

#include <cstdint>
#include <string>
#include <vector>

struct LocalNotification {
    int64_t fireTime = 0;  // seconds since 1970
    std::string timeZone;
    std::string body;
    std::string title;
    std::string action;
    std::string sound;
    int identifier = 0;
};

class LocalNotifications {
public:
    static std::string scheduleFilePath();
    // The scheduled notifications. A file that cannot be read, or that holds an entry with a
    // wrong-typed field, reads as none: it is logged once and moved aside ("<file>.damaged").
    static std::vector<LocalNotification> scheduled();
    static void schedule(const LocalNotification& notification);
    // Removes every notification with the identifier.
    static void cancel(int identifier);

private:
    static bool save(const std::vector<LocalNotification>& notifications);
};
