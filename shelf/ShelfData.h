#pragma once
// The shelf's data service: asks the shelf web service for its metadata, downloads "shelf.json"
// and every image it names into the shelf's cache folder (files whose MD5 still matches are
// kept), filters the list for this program and the store-front country, and keeps the persistent
// display order.
//
// Everything the service sends is checked before use: addresses must be https, file names are
// single safe path components, bundle identifiers must look like reverse-DNS names, texts are
// valid UTF-8 of bounded length, images are PNGs of bounded size.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "shelf/InstalledApps.h"
#include "shelf/ShelfApp.h"

namespace cocos2d {
namespace network {
class HttpClient;
class HttpResponse;
class Downloader;
}  // namespace network
}  // namespace cocos2d

class ShelfData {
public:
    ShelfData();
    virtual ~ShelfData();
    ShelfData(const ShelfData&) = delete;
    ShelfData& operator=(const ShelfData&) = delete;

    virtual bool init();

    void requestMetadata();
    bool isReady() const { return loaded && allValid; }
    bool isLoaded() const { return loaded; }
    // A reply, a download or the next queued step is still to come.
    bool isLoading() const { return pendingSteps > 0; }
    ShelfApp getFirstApp() const { return apps.front(); }
    std::string getFilePath(const std::string& name) const { return writablePath + name; }
    std::string getBadgeFile() const { return badgeFile; }
    bool isFileValid(const std::string& name, const std::string& md5) const;
    void refreshInstalledApps();
    // The kept answer of the desktop (see InstalledApps); false until it has answered.
    bool isAppInstalled(const std::string& bundleId) const { return installedApps.isInstalled(bundleId); }
    // Asks the desktop again about every listed app, as when the game comes back to the foreground.
    void recheckInstalledApps();
    bool isCheckingInstalledApps() const { return installedApps.isAsking(); }
    void updateOrder(const std::string& bundleId, int step);

    void onMetadataResponse(cocos2d::network::HttpClient* client, cocos2d::network::HttpResponse* response);

    // Sorts descending by display key, each app's installed flag read once per sort.
    static void sortForDisplay(std::vector<ShelfApp>& list);

    // The settings that point the shelf at its service: the base address ("https://host[:port]")
    // and, optionally, a file of extra certificate authorities to trust. With no address set the
    // shelf makes no request.
    static const char* const kServiceAddressKey;
    static const char* const kCertificateAuthorityKey;
    // The folder of the writable path that holds every shelf file.
    static const char* const kCacheFolder;

    std::function<void()> onLoaded;
    std::vector<ShelfApp> apps;
    bool featuredRotated = false;

private:
    void _validateShelfMetadata(const std::string& md5);
    void _downloadFile(const std::string& name, const std::string& url, const std::function<void()>& onSuccess,
                       const std::function<void()>& onFailure);
    void _downloadItem(const std::string& name, const std::function<void()>& onSuccess,
                       const std::function<void()>& onFailure);
    void _loadShelfData();
    void _readApps(const rapidjson::Value& list, bool& reset);
    void _orderAndQueue(bool reset, const std::string& badge);
    void _removeUnlistedFiles() const;
    std::vector<std::string> _listedBundleIds() const;
    int _countInstalled() const;
    void _resetOrder();
    void _downloadNextItem();
    void _continueNextFrame();
    void _notifyLoaded();
    std::string _listedMd5(const std::string& name) const;
    bool _isCachedFileUsable(const std::string& name, const std::string& md5) const;
    void _storeOrders() const;
    void _onFreshListDownloaded(const std::string& expectedMd5);

    std::string root;
    std::string dataUrl;
    rapidjson::Document shelfDocument;
    std::string writablePath;
    std::string badgeFile;
    bool shelfJsonDownloaded = false;
    std::unique_ptr<cocos2d::network::Downloader> downloader;
    std::vector<std::string> queue;
    bool loaded = false;
    bool allValid = false;
    bool requested = false;
    int pendingSteps = 0;
    InstalledApps installedApps;
    // Cleared by the destructor: replies and scheduled steps that arrive later do nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
