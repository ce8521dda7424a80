#pragma once
// The operating-system services the game's shared code calls: other apps and their store pages,
// the app's version, the store review, backup exclusion, native alerts, reminders and the event
// hook. On the desktop these stand on xdg-open/xdg-mime, SDL message boxes and a schedule file.

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "common/Containers.h"

// Opens "<scheme>://app"; when that fails, the store link.
void openAppOrStore(const std::string& scheme, const std::string& storeLink);
// Whether "<scheme>://app" can be opened, i.e. the app is installed.
bool canOpenApp(const std::string& scheme);
void openAppSettings();

// "1.4(27)": the short version, then the build number in parentheses; empty when either is
// missing.
std::string getAppVersionString();
std::string composeAppVersionString(const std::string& shortVersion, const std::string& buildNumber);
std::string getAppShortVersionString();

void requestStoreReview();

// Marks a folder (a CACHEDIR.TAG inside it) or a file (the extended attribute
// user.xdg.robots.backup = "false") as something backups skip. Safe to call from a worker
// thread: it touches nothing but what it is given.
bool excludeFromBackup(const std::string& path);

void showNativeAlert(const std::string& message);
void showNativeAlertWithCallback(const std::string& message, const std::string& buttonTitle,
                                 const std::function<void()>& callback);

void scheduleLocalNotification(const std::string& text, int delaySeconds, int identifier, const std::string& title);
void cancelLocalNotification(int identifier);

// Event hook for analytics; this game records nothing.
void logEvent(const std::string& name, const std::string& value);

struct AppContext {
    std::map<std::string, nlohmann::json> params;
    std::string appId;
    std::string platform;
    std::string device;
};

AppContext& getAppContext();
void initAppContext();
