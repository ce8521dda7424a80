#pragma once
// The operating-system services the game calls: other apps and their store pages, the app's
// version, the store review, backup exclusion, native alerts, reminders, the audio session, the
// user's language and the event hook. The game sees them here; the platform layer implements
// them (platform/desktop on a desktop), so the game never depends on a platform.

#include <functional>
#include <string>

#include "common/Containers.h"

// Opens "<scheme>://app"; when that fails, the store link. Returns at once: a platform that must
// ask the system first does so off the main thread.
void openAppOrStore(const std::string& scheme, const std::string& storeLink);
// Whether "<scheme>://app" can be opened, i.e. the app is installed. The answer may take seconds
// (a desktop starts a program to ask): call it off the main thread and keep what it says.
bool canOpenApp(const std::string& scheme);
void openAppSettings();

// "1.4(27)": the short version, then the build number in parentheses; empty when either is
// missing.
std::string getAppVersionString();
// The short version alone ("1.4").
std::string getAppShortVersionString();

void requestStoreReview();

// Marks a folder or a file as something backups skip. Safe to call from a worker thread: it
// touches nothing but what it is given.
bool excludeFromBackup(const std::string& path);

void showNativeAlert(const std::string& message);
void showNativeAlertWithCallback(const std::string& message, const std::string& buttonTitle,
                                 const std::function<void()>& callback);

void scheduleLocalNotification(const std::string& text, int delaySeconds, int identifier, const std::string& title);
void cancelLocalNotification(int identifier);

// Event hook for analytics; this game records nothing.
void logEvent(const std::string& name, const std::string& value);

// Sets the platform's audio session up for a mode of the audio manager (see SoundHelper.h).
void configureCDAudioManager(int mode);

// The user's preferred language as the game's language table names it ("de", "pt-BR",
// "zh-Hant").
std::string preferredLanguageCode();
