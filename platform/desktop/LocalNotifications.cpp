#include "platform/desktop/LocalNotifications.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"
#include "platform/desktop/PlatformServices.h"

namespace {

const char* const kScheduleFileName = "local-notifications.json";

nlohmann::json toJson(const LocalNotification& notification)
{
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

bool fromJson(const nlohmann::json& entry, LocalNotification& notification)
{
    if (!entry.is_object() || !entry.contains("userInfo") || !entry["userInfo"].is_object()) {
        return false;
    }
    const nlohmann::json& id = entry["userInfo"].value("ID", nlohmann::json());
    if (!id.is_number_integer()) {
        return false;
    }
    notification.identifier = id.get<int>();
    notification.fireTime = entry.value("fireDate", int64_t(0));
    notification.timeZone = entry.value("timeZone", std::string());
    notification.body = entry.value("alertBody", std::string());
    notification.title = entry.value("alertTitle", std::string());
    notification.action = entry.value("alertAction", std::string());
    notification.sound = entry.value("soundName", std::string());
    return true;
}

std::string localTimeZone()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    return local.tm_zone ? std::string(local.tm_zone) : std::string();
}

} // namespace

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
    const nlohmann::json document = nlohmann::json::parse(files->getStringFromFile(path), nullptr, false);
    if (!document.is_array()) {
        cocos2d::log("LocalNotifications::scheduled(): %s is not a schedule, ignoring it", path.c_str());
        return notifications;
    }
    for (const nlohmann::json& entry : document) {
        LocalNotification notification;
        if (fromJson(entry, notification)) {
            notifications.push_back(notification);
        }
    }
    return notifications;
}

void LocalNotifications::schedule(const LocalNotification& notification)
{
    std::vector<LocalNotification> notifications = scheduled();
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
    if (!files->writeStringToFile(document.dump(2) + "\n", temporary) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        cocos2d::log("LocalNotifications::save(): cannot write %s", path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void scheduleLocalNotification(const std::string& text, int delaySeconds, int identifier, const std::string& title)
{
    LocalNotification notification;
    notification.fireTime = static_cast<int64_t>(std::time(nullptr)) + delaySeconds;
    notification.timeZone = localTimeZone();
    notification.body = text;
    notification.title = title;
    notification.action = "Open";
    notification.sound = "default";
    notification.identifier = identifier;
    LocalNotifications::schedule(notification);
}

void cancelLocalNotification(int identifier)
{
    LocalNotifications::cancel(identifier);
}
