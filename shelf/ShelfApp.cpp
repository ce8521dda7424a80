/*
 * Answers an app's installed state through the shelf singleton's data and orders apps by display
 * key.
 */
#include "shelf/ShelfApp.h"

#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"

bool ShelfApp::isInstalled() const { return Shelf::getInstance()->getShelfData()->isAppInstalled(bundleId); }

bool ShelfApp::operator<(const ShelfApp& other) const
{
    return sortKey(isInstalled()) < other.sortKey(other.isInstalled());
}
