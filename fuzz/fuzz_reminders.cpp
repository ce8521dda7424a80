// The reminder schedule file under arbitrary bytes: reading it at start-up never stops the
// game, and a reminder scheduled afterwards is kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzEngine.h"
#include "platform/desktop/LocalNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::startHeadlessEngine();
    fuzzing::writeScratchFile("local-notifications.json", data, size);
    LocalNotifications::scheduled();
    LocalNotification reminder;
    reminder.identifier = 7;
    reminder.body = "Come back";
    reminder.fireTime = 1;
    reminder.timeZone = "UTC";
    LocalNotifications::schedule(reminder);
    bool kept = false;
    for (const LocalNotification& notification : LocalNotifications::scheduled()) {
        kept = kept || notification.identifier == 7;
    }
    if (!kept) {
        std::abort();
    }
    fuzzing::clearScratchFolder();
    return 0;
}
