#include "platform/desktop/LocalNotifications.h"

#include <cstdio>
#include <ctime>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/CCConsole.h"
#include "common/PlatformServices.h"
#include "platform/CCFileUtils.h"

namespace {

const char* const kScheduleFileName = "local-notifications.json";

nlohmann::json toJson(const LocalNotification& notification)
{
    // The identifier is nested as userInfo.ID; fromJson reads it from the same place.
    return nlohmann::json{
        {"fireDate", notification.fireTime},
        {"timeZone", notification.timeZone},
        {"alertBody", notification.body},
        {"alertTitle", notification.title},
        {"alertAction", notification.action},
        {"soundName", notification.sound},
        {"userInfo", {{"ID", notification.identifier}}},
    };
}

// Reads an optional field; false when it is there with the wrong type.
template <typename T>
bool readField(const nlohmann::json& entry, const char* name, T& value)
{
    const auto found = entry.find(name);
    if (found == entry.end()) {
        return true;
    }
    // The template is used only with int64_t and std::string, so any type that is not a string is
    // checked as an integer.
    const bool fits = std::is_same<T, std::string>::value ? found->is_string() : found->is_number_integer();
    if (!fits) {
        return false;
    }
    value = found->get<T>();
    return true;
}

// Only userInfo.ID is required; each other field keeps its default when missing, but one present
// with the wrong type fails the whole entry, as {"userInfo":{"ID":7},"fireDate":"soon"} does on
// fireDate.
bool fromJson(const nlohmann::json& entry, LocalNotification& notification)
{
    if (!entry.is_object()) {
        return false;
    }
    const auto userInfo = entry.find("userInfo");
    if (userInfo == entry.end() || !userInfo->is_object()) {
        return false;
    }
    const auto id = userInfo->find("ID");
    if (id == userInfo->end() || !id->is_number_integer()) {
        return false;
    }
    notification.identifier = id->get<int>();
    return readField(entry, "fireDate", notification.fireTime) && readField(entry, "timeZone", notification.timeZone) &&
           readField(entry, "alertBody", notification.body) && readField(entry, "alertTitle", notification.title) &&
           readField(entry, "alertAction", notification.action) && readField(entry, "soundName", notification.sound);
}

// A schedule that cannot be read is kept beside the new one for a look later, not read again.
void setAside(const std::string& path, const char* reason)
{
    const std::string damaged = path + ".damaged";
    if (std::rename(path.c_str(), damaged.c_str()) == 0) {
        cocos2d::log("LocalNotifications: %s %s; kept it as %s and started with no reminders", path.c_str(), reason,
                     damaged.c_str());
    } else {
        cocos2d::log("LocalNotifications: %s %s and cannot be moved aside; starting with no reminders", path.c_str(),
                     reason);
    }
}

std::string localTimeZone()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    // The zone's abbreviation as localtime_r reports it; empty when the C library gives none.
    return local.tm_zone ? std::string(local.tm_zone) : std::string();
}

}  // namespace

std::string LocalNotifications::scheduleFilePath()
{
    return cocos2d::FileUtils::getInstance()->getWritablePath() + kScheduleFileName;
}

std::vector<LocalNotification> LocalNotifications::scheduled()
{
    std::vector<LocalNotification> notifications;
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const std::string path = scheduleFilePath();
    if (!files->isFileExist(path)) {
        return notifications;
    }
    // Parsing without exceptions gives a discarded value on bad text, which is not an array and so
    // is set aside.
    const nlohmann::json document = nlohmann::json::parse(files->getStringFromFile(path), nullptr, false);
    if (!document.is_array()) {
        setAside(path, "is not a schedule");
        return notifications;
    }
    for (const nlohmann::json& entry : document) {
        LocalNotification notification;
        if (!fromJson(entry, notification)) {
            setAside(path, "holds an entry that is not a reminder");
            // One bad entry discards the entries already read, so a damaged file never yields part
            // of its list.
            return {};
        }
        notifications.push_back(notification);
    }
    return notifications;
}

void LocalNotifications::schedule(const LocalNotification& notification)
{
    std::vector<LocalNotification> notifications = scheduled();
    // No check for an existing identifier: scheduling 7 twice keeps both, and cancel(7) removes
    // both.
    notifications.push_back(notification);
    save(notifications);
}

void LocalNotifications::cancel(int identifier)
{
    std::vector<LocalNotification> notifications = scheduled();
    std::vector<LocalNotification> kept;
    for (const LocalNotification& notification : notifications) {
        if (notification.identifier != identifier) {
            kept.push_back(notification);
        }
    }
    // The file is rewritten only when something was removed; cancelling an unknown identifier
    // leaves it untouched.
    if (kept.size() != notifications.size()) {
        save(kept);
    }
}

bool LocalNotifications::save(const std::vector<LocalNotification>& notifications)
{
    nlohmann::json document = nlohmann::json::array();
    for (const LocalNotification& notification : notifications) {
        document.push_back(toJson(notification));
    }
    // Written beside the schedule and renamed over it, so a crash never leaves half a file.
    const std::string path = scheduleFilePath();
    const std::string temporary = path + ".tmp";
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    if (!files->writeStringToFile(document.dump(2) + "\n", temporary) ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        cocos2d::log("LocalNotifications::save(): cannot write %s", path.c_str());
        // The temporary file is removed on either failure so it does not linger beside the
        // schedule.
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void scheduleLocalNotification(const std::string& text, int delaySeconds, int identifier, const std::string& title)
{
    LocalNotification notification;
    // The fire time is absolute: at 1000 seconds since 1970 a delay of 60 gives 1060.
    notification.fireTime = static_cast<int64_t>(std::time(nullptr)) + delaySeconds;
    notification.timeZone = localTimeZone();
    notification.body = text;
    notification.title = title;
    notification.action = "Open";
    notification.sound = "default";
    notification.identifier = identifier;
    LocalNotifications::schedule(notification);
}

void cancelLocalNotification(int identifier) { LocalNotifications::cancel(identifier); }
