#pragma once
// One app of the shelf, as "shelf.json" lists it, with its display order.

#include <cstdint>
#include <string>
#include <vector>

class ShelfApp {
public:
    // The app's URL scheme ("<bundleId>://app") can be opened, as the desktop last answered (see
    // InstalledApps): false until it has.
    bool isInstalled() const;

    // The display key: order, plus 100 for an app that is not installed. Kept in 64 bits so no
    // stored order can overflow it.
    int64_t sortKey(bool installed) const { return int64_t(order) + (installed ? 0 : 100); }

    bool operator<(const ShelfApp& other) const;
    bool operator==(const ShelfApp& other) const { return bundleId == other.bundleId; }

    int32_t order = -1;
    int32_t score = 0;
    std::string bundleId;
    std::string title;
    std::string description;
    std::string featured_title;
    std::string featured_description;
    std::string icon;
    std::string banner;
    std::string url;
    std::vector<std::string> countries;
};
