#pragma once
// The app's version on the desktop: the project version and build number from the build.

#include <string>

// "1.4(27)"; empty when either part is missing.
std::string composeAppVersionString(const std::string& shortVersion, const std::string& buildNumber);
