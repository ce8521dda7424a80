#include "shelf/ShelfApp.h"

#include "common/PlatformServices.h"

bool ShelfApp::isInstalled() const { return canOpenApp(bundleId); }

bool ShelfApp::operator<(const ShelfApp& other) const
{
    return sortKey(isInstalled()) < other.sortKey(other.isInstalled());
}
