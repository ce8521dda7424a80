#pragma once
// The event-log context: one process-wide record, filled at launch and read by nothing yet.
// Kept apart from the platform services so that only its users see its JSON type.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

struct AppContext {
    std::map<std::string, nlohmann::json> params;
    std::string appId;
    std::string platform;
    std::string device;
};

// Created on first use.
AppContext& getAppContext();
// Sets the app id, the platform and the device kind ("tablet" or "phone").
void initAppContext();
