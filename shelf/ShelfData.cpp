/*
 * Runs the shelf's load as a chain of asynchronous steps. requestMetadata asks the service, and
 * onMetadataResponse checks the reply. The list is then reused from cache or downloaded against
 * its announced MD5, _loadShelfData filters it, and InstalledApps answers. After that,
 * _orderAndQueue fixes the order and _downloadNextItem fetches the badge, icons and banners one at
 * a time. pendingSteps counts each outstanding reply, download or scheduled step, and the shared
 * alive flag lets late replies see that the object is gone. Display orders persist in UserDefault
 * under each bundle identifier, beside the installed count that last fixed them.
 */
#include "shelf/ShelfData.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCUserDefault.h"
#include "common/Containers.h"
#include "common/Localization.h"
#include "common/PlatformServices.h"
#include "common/StringUtils.h"
#include "network/CCDownloader.h"
#include "network/HttpClient.h"
#include "platform/CCFileUtils.h"
#include "shelf/MD5.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfInputChecks.h"

namespace {

constexpr const char* kInstalledAppsKey = "shelf_installed_apps";
constexpr const char* kOwnBundleId = "com.koruzud.tintvale";
constexpr const char* kListFile = "shelf.json";
// Iterative parsing keeps deeply nested input off the call stack, and encoding validation rejects
// text that is not valid UTF-8.
constexpr auto kJsonFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

// Yields empty when the value is not an object, or when the member is absent or not a string. The
// length is passed so the copy keeps the whole value.
std::string stringMember(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject()) return "";
    auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsString()
               ? std::string(member->value.GetString(), member->value.GetStringLength())
               : std::string();
}

// Keeps a stored order within 0..INT32_MAX: -3 becomes 0, and a value past the 32-bit maximum
// stays at that maximum.
int32_t clampOrder(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// A missing or non-integer score reads as 0. Titles and descriptions are cut to their byte limits,
// and countries are upper-cased for matching. The order stays -1 until _readApps fills it.
ShelfApp readApp(const rapidjson::Value& object)
{
    ShelfApp app;
    auto score = object.FindMember("score");
    app.score = score != object.MemberEnd() && score->value.IsInt() ? score->value.GetInt() : 0;
    app.bundleId = stringMember(object, "bundleId");
    app.title = cutUtf8(stringMember(object, "title"), shelf_limits::kTitleBytes);
    app.description = cutUtf8(stringMember(object, "description"), shelf_limits::kDescriptionBytes);
    app.featured_title = cutUtf8(stringMember(object, "featured_title"), shelf_limits::kTitleBytes);
    app.featured_description = cutUtf8(stringMember(object, "featured_description"), shelf_limits::kDescriptionBytes);
    app.icon = stringMember(object, "icon");
    app.banner = stringMember(object, "banner");
    app.url = stringMember(object, "url");
    auto countries = object.FindMember("countries");
    if (countries != object.MemberEnd() && countries->value.IsArray()) {
        for (const auto& country : countries->value.GetArray()) {
            if (country.IsString()) app.countries.push_back(toUpper(country.GetString()));
        }
    }
    return app;
}

// Why an app from the list may not be used at all; empty when it may.
std::string rejectionOf(const ShelfApp& app)
{
    if (!isReverseDnsIdentifier(app.bundleId)) return "its bundle identifier is not a reverse-DNS name";
    if (!isSafeShelfImageName(app.icon)) return "its icon name is not a plain file name";
    if (!isSafeShelfImageName(app.banner)) return "its banner name is not a plain file name";
    return "";
}

// Returns empty for a size of zero or less and for a file above the limit, so an oversized cache
// file counts as missing.
std::string readCachedFile(const std::string& path, size_t limit)
{
    auto* files = cocos2d::FileUtils::getInstance();
    const long size = files->getFileSize(path);
    if (size <= 0 || static_cast<size_t>(size) > limit) return "";
    return files->getStringFromFile(path);
}

}  // namespace

const char* const ShelfData::kServiceAddressKey = "shelf_service_address";
const char* const ShelfData::kCertificateAuthorityKey = "shelf_certificate_authority";
const char* const ShelfData::kCacheFolder = "shelf-cache/";

ShelfData::ShelfData()
    : writablePath(cocos2d::FileUtils::getInstance()->getWritablePath() + kCacheFolder),
      downloader(std::make_unique<cocos2d::network::Downloader>()),
      installedApps(canOpenApp)
{
    init();
}

ShelfData::~ShelfData() { *alive = false; }

bool ShelfData::init()
{
    shelfJsonDownloaded = false;
    return true;
}

void ShelfData::requestMetadata()
{
    auto* settings = cocos2d::UserDefault::getInstance();
    const std::string address = settings->getStringForKey(kServiceAddressKey, "");
    if (address.empty()) {
        cocos2d::log("ShelfData::requestMetadata(): no shelf service address is set; the shelf stays off");
        return;
    }
    if (!isHttpsAddress(address)) {
        cocos2d::log("ShelfData::requestMetadata(): the shelf service address is not an https address");
        return;
    }
    // Set only after both address checks pass. A call made before an address is set can therefore
    // be repeated later, while only the first usable call sends a request.
    if (requested) {
        return;
    }
    requested = true;

    const std::string ca = settings->getStringForKey(kCertificateAuthorityKey, "");
    cocos2d::network::DownloaderHints hints;
    // One task at a time matters because _downloadFile replaces the downloader's shared callbacks
    // on every call.
    hints.countOfMaxProcessingTasks = 1;
    hints.caFile = ca;
    hints.httpsOnly = true;
    hints.maxFileSize = static_cast<int64_t>(std::max(shelf_limits::kImageBytes, shelf_limits::kListBytes));
    downloader = std::make_unique<cocos2d::network::Downloader>(hints);
    cocos2d::FileUtils::getInstance()->createDirectory(writablePath);

    std::string base = address;
    while (!base.empty() && base.back() == '/') base.pop_back();
    const std::string url = base + "/shelf/v3/" + "ios" + "/metadata." + shelfRequestLanguage(getAppLocale()) + ".json";
    cocos2d::log("Shelf url: %s", url.c_str());

    auto* client = cocos2d::network::HttpClient::getInstance();
    if (!ca.empty()) client->setSSLVerification(ca);
    auto* request = new cocos2d::network::HttpRequest();
    request->setRequestType(cocos2d::network::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setHttpsOnly(true);
    request->setMaxResponseSize(shelf_limits::kMetadataBytes);
    // The callback keeps its own copy of the flag, so a reply arriving after the destructor
    // touches neither this object nor pendingSteps.
    std::shared_ptr<bool> stillAlive = alive;
    request->setResponseCallback(
        [this, stillAlive](cocos2d::network::HttpClient* sender, cocos2d::network::HttpResponse* response) {
            if (!*stillAlive) return;
            --pendingSteps;
            onMetadataResponse(sender, response);
        });
    request->setTag("shelf");
    ++pendingSteps;
    client->send(request);
    request->release();
}

void ShelfData::onMetadataResponse(cocos2d::network::HttpClient*, cocos2d::network::HttpResponse* response)
{
    // A transfer cut short (too long, connection lost) may carry status 200 with part of a body.
    if (response == nullptr || response->getResponseCode() != 200 || !response->isSucceed()) {
        return;
    }
    const std::vector<char>* body = response->getResponseData();
    if (body->empty()) {
        cocos2d::log("Received empty JSON");
        return;
    }
    if (std::string(response->getHttpRequest()->getTag()) != "shelf") {
        return;
    }
    rapidjson::Document document;
    document.Parse<kJsonFlags>(body->data(), body->size());
    if (document.HasParseError()) {
        cocos2d::log("Can't parse response JSON");
        return;
    }
    // root and md5 must be strings. data is optional: when it is empty, the list is fetched from
    // root.
    if (!document.IsObject() || !document.HasMember("root") || !document["root"].IsString() ||
        !document.HasMember("md5") || !document["md5"].IsString()) {
        cocos2d::log("Received invalid JSON");
        return;
    }
    const std::string replyRoot = stringMember(document, "root");
    const std::string replyData = stringMember(document, "data");
    if (!isHttpsAddress(replyRoot) || (!replyData.empty() && !isHttpsAddress(replyData))) {
        cocos2d::log("Received invalid JSON: the shelf files must be fetched over https");
        return;
    }
    root = replyRoot + "/";
    dataUrl = replyData;
    _validateShelfMetadata(stringMember(document, "md5"));
}

void ShelfData::_validateShelfMetadata(const std::string& md5)
{
    // A cached list whose MD5 already matches loads without a download, and shelfJsonDownloaded
    // stays false, so stored orders are kept.
    if (isFileValid(kListFile, md5)) {
        _loadShelfData();
        return;
    }
    // Marks the list as new, which later makes _orderAndQueue rebuild every order. A failed
    // download is ignored.
    shelfJsonDownloaded = true;
    _downloadFile(
        kListFile, dataUrl, [this, md5] { _onFreshListDownloaded(md5); }, [] {});
}

// A list that is not the one the service announced is never used: it may be a stale copy from a
// cache on the way, or something else altogether.
void ShelfData::_onFreshListDownloaded(const std::string& expectedMd5)
{
    if (!isFileValid(kListFile, expectedMd5)) {
        cocos2d::log("ShelfData: shelf.json does not match the MD5 the service named; it is deleted");
        cocos2d::FileUtils::getInstance()->removeFile(getFilePath(kListFile));
        return;
    }
    _loadShelfData();
}

bool ShelfData::isFileValid(const std::string& name, const std::string& md5) const
{
    auto* files = cocos2d::FileUtils::getInstance();
    const std::string path = getFilePath(name);
    // An empty MD5, as for a file the list gives none, makes the file count as invalid.
    if (!files->isFileExist(path) || md5.empty()) {
        return false;
    }
    const std::string content = readCachedFile(path, std::max(shelf_limits::kImageBytes, shelf_limits::kListBytes));
    if (content.empty()) {
        return false;
    }
    return MD5::hexDigestOf(content) == md5;
}

void ShelfData::_downloadFile(const std::string& name, const std::string& url, const std::function<void()>& onSuccess,
                              const std::function<void()>& onFailure)
{
    const std::string address = url.empty() ? root + name : url;
    // The downloader holds only one set of callbacks, so this relies on a single download at a
    // time, as the serial queue and the task limit ensure.
    downloader->onTaskProgress = [](const cocos2d::network::DownloadTask&, int64_t, int64_t, int64_t) {};
    downloader->onFileTaskSuccess = [this, onSuccess](const cocos2d::network::DownloadTask&) {
        --pendingSteps;
        onSuccess();
    };
    downloader->onTaskError = [this, onFailure](const cocos2d::network::DownloadTask&, int, int, const std::string&) {
        --pendingSteps;
        onFailure();
    };
    ++pendingSteps;
    downloader->createDownloadFileTask(address, getFilePath(name), "");
}

void ShelfData::_downloadItem(const std::string& name, const std::function<void()>& onSuccess,
                              const std::function<void()>& onFailure)
{
    _downloadFile(name, root + name, onSuccess, onFailure);
}

void ShelfData::_loadShelfData()
{
    const std::string path = getFilePath(kListFile);
    if (!cocos2d::FileUtils::getInstance()->isFileExist(path)) {
        cocos2d::log("Can't read shelf.json. File does not exists");
        return;
    }
    // A missing, empty or oversized file gives empty content. The check below rejects that content
    // together with parse errors and lists lacking an apps array or a badge string.
    const std::string content = readCachedFile(path, shelf_limits::kListBytes);
    shelfDocument.Parse<kJsonFlags>(content.data(), content.size());
    if (content.empty() || shelfDocument.HasParseError() || !shelfDocument.IsObject() ||
        !shelfDocument.HasMember("apps") || !shelfDocument["apps"].IsArray() || !shelfDocument.HasMember("badge") ||
        !shelfDocument["badge"].IsString()) {
        cocos2d::log("ShelfData::_loadShelfData(): shelf.json is not a valid shelf list");
        return;
    }
    const std::string badge = stringMember(shelfDocument, "badge");
    // The badge name becomes a path in the cache folder, so it must be a single plain component
    // like the images.
    if (!isSafeShelfImageName(badge)) {
        cocos2d::log("ShelfData::_loadShelfData(): the badge name is not a plain file name; the shelf stays off");
        return;
    }

    // Starts true only for a freshly downloaded list. _readApps may also set it when an app has no
    // stored order.
    bool reset = shelfJsonDownloaded;
    _readApps(shelfDocument["apps"], reset);
    _removeUnlistedFiles();
    // The order depends on which apps are installed; the desktop answers on its own thread while
    // the frames go on.
    ++pendingSteps;
    // Asks only about the apps _readApps kept. The completion balances pendingSteps and goes on to
    // ordering and downloads.
    installedApps.ask(_listedBundleIds(), [this, reset, badge] {
        --pendingSteps;
        _orderAndQueue(reset, badge);
    });
}

void ShelfData::_orderAndQueue(bool reset, const std::string& badge)
{
    auto* settings = cocos2d::UserDefault::getInstance();
    const int previous = settings->getIntegerForKey(kInstalledAppsKey, 0);
    const int installed = _countInstalled();
    // Orders are rebuilt when the list is new, an app lacks a stored order, or the installed count
    // differs from the saved one. The new count is saved either way.
    reset = reset || previous != installed;
    settings->setIntegerForKey(kInstalledAppsKey, installed);
    if (reset) {
        _resetOrder();
    }
    sortForDisplay(apps);

    badgeFile = badge;
    // Rebuilt from scratch: the badge first, then each app's icon and banner in display order.
    queue.clear();
    queue.push_back(badgeFile);
    for (const auto& app : apps) {
        queue.push_back(app.icon);
        queue.push_back(app.banner);
    }
    allValid = true;
    _downloadNextItem();
}

std::vector<std::string> ShelfData::_listedBundleIds() const
{
    std::vector<std::string> ids;
    for (const auto& app : apps) ids.push_back(app.bundleId);
    return ids;
}

void ShelfData::recheckInstalledApps() { installedApps.askAgain(_listedBundleIds()); }

// Files of the cache folder that the list does not name are left from older lists or from
// downloads cut short (a partial download is "NAME.tmp"); nothing will read them again.
void ShelfData::_removeUnlistedFiles() const
{
    // Names come from the whole document, not from apps, so images of apps filtered out by country
    // or rejected stay cached.
    std::set<std::string> listed = {kListFile, stringMember(shelfDocument, "badge")};
    for (const auto& element : shelfDocument["apps"].GetArray()) {
        listed.insert(stringMember(element, "icon"));
        listed.insert(stringMember(element, "banner"));
    }
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overloads keep a missing folder or a failed removal from throwing.
    // symlink_status judges a link by itself, not by its target.
    for (const auto& entry : fs::directory_iterator(writablePath, error)) {
        const std::string name = entry.path().filename().string();
        if (listed.count(name) != 0 || fs::is_directory(entry.symlink_status(error))) continue;
        cocos2d::log("ShelfData: %s is no longer listed; it is removed", name.c_str());
        fs::remove(entry.path(), error);
    }
}

void ShelfData::_readApps(const rapidjson::Value& list, bool& reset)
{
    apps.clear();
    // An app with a countries list is kept only when that list holds this exact code. An app with
    // no list is kept everywhere.
    const std::string storeFront = Shelf::getInstance()->getStoreFrontCountry();
    auto* settings = cocos2d::UserDefault::getInstance();
    for (const auto& element : list.GetArray()) {
        if (!element.IsObject()) continue;
        ShelfApp app = readApp(element);
        const std::string rejection = rejectionOf(app);
        if (!rejection.empty()) {
            cocos2d::log("ShelfData: an app is left out: %s", rejection.c_str());
            continue;
        }
        if (app.bundleId == kOwnBundleId) continue;
        if (!app.countries.empty() && !in_vector(storeFront, app.countries)) continue;
        // The app stays on the shelf with its store link emptied.
        if (!app.url.empty() && !isHttpsAddress(app.url)) {
            cocos2d::log("ShelfData: the store link of %s is not https; it is not used", app.bundleId.c_str());
            app.url.clear();
        }
        app.order = settings->getIntegerForKey(app.bundleId.c_str(), -1);
        reset = reset || app.order < 0;
        apps.push_back(app);
    }
}

// isInstalled goes through the shelf singleton, so each key is computed once. The ascending sort
// plus reverse gives descending order: an installed app with order 3 has key 3, while a
// not-installed one with order 3 has key 103 and comes first. Equal keys have no fixed relative
// order, since std::sort is not stable.
void ShelfData::sortForDisplay(std::vector<ShelfApp>& list)
{
    std::vector<std::pair<int64_t, size_t>> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        keys.emplace_back(list[i].sortKey(list[i].isInstalled()), i);
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::reverse(keys.begin(), keys.end());
    std::vector<ShelfApp> sorted;
    sorted.reserve(list.size());
    for (const auto& key : keys) {
        sorted.push_back(std::move(list[key.second]));
    }
    list = std::move(sorted);
}

// Orders restart from scores. The not-installed apps, taken from the lowest display key upward,
// then get 5, 10, 15 and so on. Example: not-installed apps scored 9, 7 and 3 end with orders 15,
// 10 and 5, while installed apps keep their scores.
void ShelfData::_resetOrder()
{
    for (auto& app : apps) {
        app.order = app.score;
    }
    sortForDisplay(apps);
    int64_t counter = 5;
    for (auto it = apps.rbegin(); it != apps.rend(); ++it) {
        if (!it->isInstalled()) {
            it->order = clampOrder(counter);
            counter += 5;
        }
    }
    _storeOrders();
}

void ShelfData::_storeOrders() const
{
    auto* settings = cocos2d::UserDefault::getInstance();
    for (const auto& app : apps) {
        settings->setIntegerForKey(app.bundleId.c_str(), app.order);
    }
}

int ShelfData::_countInstalled() const
{
    return static_cast<int>(
        std::count_if(apps.begin(), apps.end(), [](const ShelfApp& app) { return app.isInstalled(); }));
}

// A change against the count saved by _orderAndQueue rebuilds, re-sorts and stores every order
// before the new count is saved.
void ShelfData::refreshInstalledApps()
{
    const int installed = _countInstalled();
    auto* settings = cocos2d::UserDefault::getInstance();
    if (installed != settings->getIntegerForKey(kInstalledAppsKey, 0)) {
        _resetOrder();
        settings->setIntegerForKey(kInstalledAppsKey, installed);
    }
}

// The target moves down by d = max(step, step*(notInstalled-1)), and every other not-installed app
// moves up by step. Example: with step 1 and four not-installed apps, d = 3, so a not-installed
// target loses 3, the other three gain 1 each, and the total holds. An empty bundleId targets
// apps[0] only while featuredRotated is false; otherwise the list is just re-sorted.
void ShelfData::updateOrder(const std::string& bundleId, int step)
{
    std::vector<bool> installed;
    int64_t notInstalled = 0;
    for (const auto& app : apps) {
        installed.push_back(app.isInstalled());
        if (!installed.back()) ++notInstalled;
    }
    const int64_t d = std::max<int64_t>(step, int64_t(step) * (notInstalled - 1));
    const bool anyTarget = !bundleId.empty() || !featuredRotated;
    if (anyTarget) {
        for (size_t i = 0; i < apps.size(); ++i) {
            const bool target = bundleId.empty() ? i == 0 : apps[i].bundleId == bundleId;
            int64_t order = apps[i].order;
            if (target) {
                order -= d;
            } else if (!installed[i]) {
                order += step;
            }
            apps[i].order = clampOrder(order);
        }
        _storeOrders();
    }
    sortForDisplay(apps);
}

// An absent md5 object or entry gives empty. Such a file never counts as usable, so it is
// downloaded, fails the check and clears allValid.
std::string ShelfData::_listedMd5(const std::string& name) const
{
    if (!shelfDocument.IsObject()) return "";
    auto md5 = shelfDocument.FindMember("md5");
    if (md5 == shelfDocument.MemberEnd() || !md5->value.IsObject()) return "";
    return stringMember(md5->value, name.c_str());
}

// A cached image counts only when it matches its MD5 and is a PNG the game is willing to decode.
bool ShelfData::_isCachedFileUsable(const std::string& name, const std::string& md5) const
{
    return isFileValid(name, md5) && isAcceptablePng(getFilePath(name), shelf_limits::kImageSide);
}

// Each pass pops the front name. An unusable file starts one download and returns, and its success
// callback resumes the queue through the scheduler. When the queue empties, loaded becomes true
// even if some file failed, leaving isReady to allValid.
void ShelfData::_downloadNextItem()
{
    // Files that are already valid are skipped in this loop, so a long run of them never nests.
    while (!queue.empty()) {
        const std::string name = queue.front();
        cocos2d::log("Start download %s", name.c_str());
        queue.erase(queue.begin());
        const std::string md5 = _listedMd5(name);
        if (_isCachedFileUsable(name, md5)) {
            cocos2d::log("File %s is already downloaded and valid. Skipping...", name.c_str());
            continue;
        }
        _downloadItem(
            name,
            [this, name] {
                cocos2d::log("Successfully downloaded %s", name.c_str());
                const std::string entry = _listedMd5(name);
                if (!_isCachedFileUsable(name, entry)) {
                    cocos2d::log("ShelfData: %s does not match its MD5 or is not an acceptable image", name.c_str());
                    allValid = false;
                }
                _continueNextFrame();
            },
            [this, name] {
                cocos2d::log("Can't download %s", name.c_str());
                allValid = false;
            });
        return;
    }
    loaded = true;
    _notifyLoaded();
}

// The next download starts from the scheduler, not from inside the finished one's callback.
void ShelfData::_continueNextFrame()
{
    std::shared_ptr<bool> stillAlive = alive;
    ++pendingSteps;
    cocos2d::Director::getInstance()->getScheduler()->schedule(
        [this, stillAlive](float) {
            if (!*stillAlive) return;
            --pendingSteps;
            _downloadNextItem();
        },
        this, 0.0f, 0, 0.0f, false, "ShelfDataNextItem");
}

// Copied before the call, so the callback may replace or clear onLoaded without destroying the
// running function.
void ShelfData::_notifyLoaded()
{
    if (onLoaded) {
        const auto callback = onLoaded;
        callback();
    }
}
