/*
 * Locates game resources and reads and writes files on Linux. Relative names are resolved by
 * resolve(), which tries each search path and then each resolution folder within it, and caches
 * the first regular file or folder it finds. Every call that changes the search or resolution
 * lists clears both caches. The search lists, caches, writable path and popup flag share one
 * recursive mutex, so setters can call each other and purgeCachedEntries() while holding it. Reads
 * go through getContents() into any buffer that has a ResizableBufferAdapter; writes go through
 * writeFileAtomically(), with PlistReader and PlistWriter converting property lists.
 */
#include "platform/CCFileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/CCConsole.h"
#include "platform/AtomicFile.h"
#include "platform/PlistReader.h"
#include "platform/PlistWriter.h"

NS_CC_BEGIN

namespace fs = std::filesystem;

namespace {

std::mutex& instanceMutex()
{
    // A function-local static is built on first call, so the mutex exists before any getInstance()
    // runs, whatever order globals are set up in.
    static std::mutex mutex;
    return mutex;
}

// Created by getInstance() and deleted by destroyInstance(), both under instanceMutex().
FileUtils* s_sharedFileUtils = nullptr;

std::string withTrailingSlash(std::string path)
{
    // An empty path stays empty, so "" still means no folder; "a" becomes "a/" and "a/" is left
    // alone.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool statIs(const std::string& path, mode_t type)
{
    struct stat info;
    // stat follows symbolic links; a missing path or any stat failure counts as not of the type.
    return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

bool isRegularFile(const std::string& path) { return statIs(path, S_IFREG); }
bool isDirectory(const std::string& path) { return statIs(path, S_IFDIR); }

std::string executableFolder()
{
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    // On failure the current folder is used, so resources are then looked up relative to where the
    // program was started.
    if (length <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(length));
    // Keeps everything up to and including the last '/': "/opt/game/bin/run" gives
    // "/opt/game/bin/".
    return path.substr(0, path.find_last_of('/') + 1);
}

std::string homeFolder()
{
    const char* home = getenv("HOME");
    // Only an absolute HOME is used; otherwise the password database entry for the real user is
    // tried, then /tmp.
    if (home && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(getuid())) {
        if (entry->pw_dir) return entry->pw_dir;
    }
    return "/tmp";
}

// The game's data folder: an explicit override (tests), else the XDG data home.
std::string defaultWritablePath()
{
    const char* overridePath = getenv("KORUZUD_WRITABLE_PATH");
    // An empty override counts as unset.
    if (overridePath && overridePath[0] != '\0') return withTrailingSlash(overridePath);
    const char* dataHome = getenv("XDG_DATA_HOME");
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string base = (dataHome && dataHome[0] == '/') ? dataHome : homeFolder() + "/.local/share";
    // Example: XDG_DATA_HOME unset and HOME=/home/u give "/home/u/.local/share/" followed by the
    // game's folder name and '/'.
    return withTrailingSlash(base) + "koruzud/";
}

// "img/a.png" -> ("img/", "a.png").
std::pair<std::string, std::string> splitName(const std::string& name)
{
    size_t slash = name.find_last_of('/');
    // No '/' means no folder part: "a.png" -> ("", "a.png").
    if (slash == std::string::npos) return {"", name};
    return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

// Drops every trailing '/' but keeps a lone "/" so the root still names something: "a//" -> "a",
// "/" -> "/".
std::string stripTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

void ResizableBufferAdapter<Data>::resize(size_t size)
{
    // The current block is kept when it already has the right size; otherwise a fresh block of the
    // requested size is handed to the Data, so earlier bytes are not carried over.
    if (static_cast<size_t>(_buffer->getSize()) == size && _buffer->getBytes()) return;
    // A zero size still allocates one byte, so fastSet receives a non-null block even for an empty
    // file.
    unsigned char* bytes = static_cast<unsigned char*>(malloc(size ? size : 1));
    // On allocation failure the Data is cleared; getContents() sees the null buffer() and reports
    // TooLarge.
    if (!bytes) {
        _buffer->clear();
        return;
    }
    _buffer->fastSet(bytes, static_cast<ssize_t>(size));
}

FileUtils* FileUtils::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    // Created lazily under the lock, so two threads calling at once still share one instance.
    if (!s_sharedFileUtils) s_sharedFileUtils = new FileUtils();
    return s_sharedFileUtils;
}

void FileUtils::destroyInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

// Starts with the Resources folder beside the executable as the only search path and a single
// empty resolution entry, so plain lookups work before any configuration. The header declares
// _defaultResRootPath before _searchPathArray, so the root is built before the list copies it.
FileUtils::FileUtils()
    : _defaultResRootPath(executableFolder() + "Resources/"),
      _searchPathArray{_defaultResRootPath},
      _searchResolutionsOrderArray{""}
{}

FileUtils::~FileUtils() = default;

void FileUtils::purgeCachedEntries()
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Both caches are cleared together, since one search-list change can alter file and folder
    // answers alike.
    _fullPathCache.clear();
    _fullPathCacheDir.clear();
}

// ---- lookup ----

std::string FileUtils::withResourceRoot(const std::string& path) const
{
    // Absolute paths are kept as given; relative ones go under the current resource root. Both end
    // in '/' so resolve() can append names directly.
    if (isAbsolutePath(path)) return withTrailingSlash(path);
    return withTrailingSlash(_defaultResRootPath + path);
}

std::string FileUtils::resolve(const std::string& filename, bool wantDirectory) const
{
    if (filename.empty()) return "";
    // For folders, trailing '/' are dropped so "img/" and "img" split the same way; the cache
    // still keys on the name as passed, so each spelling gets its own entry.
    std::string name = wantDirectory ? stripTrailingSlashes(filename) : filename;
    // Absolute names skip the search and the cache and are returned even if nothing exists there.
    if (isAbsolutePath(name)) return wantDirectory ? withTrailingSlash(name) : name;

    std::lock_guard<std::recursive_mutex> lock(_mutex);
    auto& cache = wantDirectory ? _fullPathCacheDir : _fullPathCache;
    auto cached = cache.find(filename);
    if (cached != cache.end()) return cached->second;

    // Example: search paths ["/g/Resources/"], resolution order ["hd/", ""], name "img/a.png"
    // tries "/g/Resources/img/hd/a.png", then "/g/Resources/img/a.png". Search paths are the outer
    // loop, so an earlier path wins over a resolution folder in a later one.
    auto [folderPart, filePart] = splitName(name);
    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            std::string candidate = searchPath + folderPart + resolution + filePart;
            bool found = wantDirectory ? isDirectory(candidate) : isRegularFile(candidate);
            if (!found) continue;
            if (wantDirectory) candidate = withTrailingSlash(candidate);
            // Only hits are cached; a miss is searched again on every call, so a file created
            // later is still found.
            cache[filename] = candidate;
            return candidate;
        }
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty()) return "";
    std::string fullPath = resolve(filename, false);
    // Only this entry point logs a miss; isFileExist() and the others call resolve() directly and
    // stay quiet.
    if (fullPath.empty()) log("FileUtils: no file found for %s", filename.c_str());
    return fullPath;
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const
{
    // No lookup or existence check: "a.png" relative to "ui/menu.plist" is "ui/a.png"; a
    // relativeFile without '/' leaves filename unchanged.
    return splitName(relativeFile).first + filename;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _searchResolutionsOrderArray.clear();
    bool haveEmpty = false;
    for (const auto& entry : searchResolutionsOrder) {
        haveEmpty = haveEmpty || entry.empty();
        _searchResolutionsOrderArray.push_back(withTrailingSlash(entry));
    }
    // Each entry gets a trailing '/'; if none was empty, "" is appended so the plain folder is
    // tried last. Example: ["hd", "sd"] becomes ["hd/", "sd/", ""].
    if (!haveEmpty) _searchResolutionsOrderArray.push_back("");
    purgeCachedEntries();
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, const bool front)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::string entry = withTrailingSlash(order);
    // Duplicates are not checked, so adding an existing entry makes resolve() try it twice.
    if (front)
        _searchResolutionsOrderArray.insert(_searchResolutionsOrderArray.begin(), entry);
    else
        _searchResolutionsOrderArray.push_back(entry);
    // A cached answer found under the old order could now be wrong.
    purgeCachedEntries();
}

std::vector<std::string> FileUtils::getSearchResolutionsOrder() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _searchResolutionsOrderArray;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // The raw list is kept so setDefaultResourceRootPath() can rebuild the full paths against a
    // new root.
    _originalSearchPaths = searchPaths;
    _searchPathArray.clear();
    bool haveRoot = false;
    for (const auto& path : searchPaths) {
        std::string full = withResourceRoot(path);
        haveRoot = haveRoot || full == _defaultResRootPath;
        _searchPathArray.push_back(full);
    }
    // If no entry equals the resource root, the root is appended so it is always searched, last.
    // Example: root "/g/Resources/" and ["dlc", "/mnt/x"] give ["/g/Resources/dlc/", "/mnt/x/",
    // "/g/Resources/"].
    if (!haveRoot) _searchPathArray.push_back(_defaultResRootPath);
    purgeCachedEntries();
}

std::string FileUtils::getDefaultResourceRootPath() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _defaultResRootPath;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::string root = withTrailingSlash(path);
    // An unchanged root returns early and keeps the caches.
    if (root == _defaultResRootPath) return;
    // Set before the rebuild because setSearchPaths() resolves relative entries against it; the
    // rebuild passes a copy of _originalSearchPaths because setSearchPaths() assigns its argument
    // back to that member, and the recursive mutex lets it lock again here.
    _defaultResRootPath = root;
    // Relative search paths hang off the root, so they move with it.
    setSearchPaths(std::vector<std::string>(_originalSearchPaths));
}

void FileUtils::addSearchPath(const std::string& path, const bool front)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::string full = withResourceRoot(path);
    // Both lists get the entry at the same end so the raw and full lists stay in step; unlike
    // setSearchPaths(), no duplicate or root check is made.
    if (front) {
        _originalSearchPaths.insert(_originalSearchPaths.begin(), path);
        _searchPathArray.insert(_searchPathArray.begin(), full);
    } else {
        _originalSearchPaths.push_back(path);
        _searchPathArray.push_back(full);
    }
    // A cached answer may come from a later path than the one just put in front of it.
    purgeCachedEntries();
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _searchPathArray;
}

std::vector<std::string> FileUtils::getOriginalSearchPaths() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _originalSearchPaths;
}

std::string FileUtils::getWritablePath() const
{
    std::string path;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        // The default is worked out on first call unless setWritablePath() ran before.
        if (_writablePath.empty()) _writablePath = defaultWritablePath();
        path = _writablePath;
    }
    // The folder is checked and created outside the lock; a failure is only logged and the path is
    // returned anyway.
    if (!isDirectory(path) && !createDirectory(path))
        log("FileUtils: cannot create the writable folder %s", path.c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& writablePath)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // The folder is not created here; getWritablePath() creates it on its next call.
    _writablePath = withTrailingSlash(writablePath);
}

void FileUtils::setPopupNotify(bool notify)
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _popupNotify = notify;
}

bool FileUtils::isPopupNotify() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _popupNotify;
}

// ---- reading ----

FileUtils::Status FileUtils::getContents(const std::string& filename, ResizableBuffer* buffer) const
{
    // An empty name or null buffer is reported as NotExists without logging.
    if (filename.empty() || !buffer) return Status::NotExists;
    std::string fullPath = resolve(filename, false);
    if (fullPath.empty()) {
        log("FileUtils: file not found: %s", filename.c_str());
        return Status::NotExists;
    }
    // The "e" mode flag is the glibc extension that opens the file close-on-exec; fclose is bound
    // as the deleter, so every return below closes the file.
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(fullPath.c_str(), "rbe"), fclose);
    if (!file) {
        log("FileUtils: cannot open %s (%s)", fullPath.c_str(), strerror(errno));
        return Status::OpenFailed;
    }
    struct stat info;
    // The size comes from the opened descriptor rather than the path, and anything but a regular
    // file is refused.
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
        log("FileUtils: %s is not a readable file", fullPath.c_str());
        return Status::ObtainSizeFailed;
    }
    size_t size = static_cast<size_t>(info.st_size);
    buffer->resize(size);
    // An empty file returns before the buffer check, since the string and vector adapters give a
    // null buffer() when empty.
    if (size == 0) return Status::OK;
    if (!buffer->buffer()) {
        log("FileUtils: no memory to read %s (%zu bytes)", fullPath.c_str(), size);
        return Status::TooLarge;
    }
    size_t read = fread(buffer->buffer(), 1, size, file.get());
    if (read != size) {
        log("FileUtils: read only %zu of %zu bytes of %s", read, size, fullPath.c_str());
        // The buffer is resized to the bytes actually read before ReadFailed is returned.
        buffer->resize(read);
        return Status::ReadFailed;
    }
    return Status::OK;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    std::string text;
    // Any status but OK gives "", so an empty file and a failed read look alike to the caller.
    if (getContents(filename, &text) != Status::OK) return "";
    return text;
}

Data FileUtils::getDataFromFile(const std::string& filename) const
{
    Data data;
    if (getContents(filename, &data) != Status::OK) return Data();
    return data;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const
{
    std::string xml;
    if (getContents(filename, &xml) != Status::OK) return ValueMap();
    return PlistReader::readMap(xml.data(), xml.size(), filename);
}

ValueMap FileUtils::getValueMapFromData(const char* filedata, int filesize) const
{
    // Null data or a non-positive size gives an empty map without parsing.
    if (!filedata || filesize <= 0) return ValueMap();
    return PlistReader::readMap(filedata, static_cast<size_t>(filesize), "(data in memory)");
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const
{
    std::string xml;
    if (getContents(filename, &xml) != Status::OK) return ValueVector();
    return PlistReader::readVector(xml.data(), xml.size(), filename);
}

// ---- writing ----

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) const
{
    return writeValueMapToFile(dict, fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const
{
    return writeStringToFile(PlistWriter::toXml(dict), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) const
{
    return writeStringToFile(PlistWriter::toXml(vecData), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath) const
{
    return writeFileAtomically(fullPath, dataStr.data(), dataStr.size());
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const
{
    // A null Data is written with size 0.
    return writeFileAtomically(fullPath, data.getBytes(), data.isNull() ? 0 : static_cast<size_t>(data.getSize()));
}

// ---- the file system ----

bool FileUtils::isFileExist(const std::string& filename) const
{
    if (filename.empty()) return false;
    // Absolute names are checked directly and never cached; relative ones go through the search
    // and leave a cache entry when found.
    if (isAbsolutePath(filename)) return isRegularFile(filename);
    return !resolve(filename, false).empty();
}

std::string FileUtils::getFileExtension(const std::string& filePath) const
{
    // Only the last path component is examined, so a dot in a folder name is ignored: "a.d/b"
    // gives "".
    std::string fileName = splitName(filePath).second;
    size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos) return "";
    // The dot is kept and the result lowercased: "img/A.PNG" -> ".png", "archive.tar.gz" -> ".gz".
    std::string extension = fileName.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Only a leading '/' counts; "~/x" and "./x" are relative.
bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

std::string FileUtils::resolvedDirectory(const std::string& dirPath) const { return resolve(dirPath, true); }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const
{
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return isDirectory(dirPath);
    return !resolvedDirectory(dirPath).empty();
}

bool FileUtils::createDirectory(const std::string& dirPath) const
{
    if (dirPath.empty()) return false;
    // An existing folder succeeds at once; create_directories also makes missing parents.
    if (isDirectory(dirPath)) return true;
    std::error_code error;
    fs::create_directories(fs::path(stripTrailingSlashes(dirPath)), error);
    // Success is confirmed by checking the folder, so a path that exists as a file fails.
    if (error || !isDirectory(dirPath)) {
        log("FileUtils: cannot create the folder %s (%s)", dirPath.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& dirPath) const
{
    // Only an existing folder is removed; a file path returns false untouched.
    if (dirPath.empty() || !isDirectory(dirPath)) return false;
    std::error_code error;
    // remove_all deletes the folder with everything under it.
    fs::remove_all(fs::path(stripTrailingSlashes(dirPath)), error);
    if (error) {
        log("FileUtils: cannot remove the folder %s (%s)", dirPath.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& filepath) const
{
    // The path is used as given, with no search; on POSIX, remove() also deletes an empty folder.
    return !filepath.empty() && remove(filepath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) const
{
    std::string folder = withTrailingSlash(path);
    // Example: ("saves", "a.tmp", "a.dat") renames "saves/a.tmp" to "saves/a.dat"; neither name is
    // searched.
    return renameFile(folder + oldname, folder + name);
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) const
{
    if (rename(oldfullpath.c_str(), newfullpath.c_str()) != 0) {
        log("FileUtils: cannot rename %s to %s (%s)", oldfullpath.c_str(), newfullpath.c_str(), strerror(errno));
        return false;
    }
    return true;
}

long FileUtils::getFileSize(const std::string& filepath) const
{
    if (filepath.empty()) return 0;
    std::string fullPath = filepath;
    if (!isAbsolutePath(filepath)) {
        fullPath = resolve(filepath, false);
        if (fullPath.empty()) return 0;
    }
    struct stat info;
    // A relative name that resolved but then fails stat also gives -1.
    if (stat(fullPath.c_str(), &info) != 0) return -1;
    return static_cast<long>(info.st_size);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const
{
    std::vector<std::string> entries;
    std::string folder = resolvedDirectory(dirPath);
    if (folder.empty()) return entries;
    std::error_code error;
    // The error_code overloads end the loop at the first failure instead of throwing; whatever was
    // listed so far is still sorted and returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string path = folder + it->path().filename().string();
        // isDirectory follows links, so a link to a folder also gets the '/'.
        if (isDirectory(path)) path += '/';
        entries.push_back(path);
    }
    // directory_iterator gives no order, so entries are sorted by full path.
    std::sort(entries.begin(), entries.end());
    return entries;
}

void FileUtils::listFilesRecursively(const std::string& dirPath, std::vector<std::string>* files) const
{
    if (!files) return;
    // A folder entry is added before its contents are walked, so it always precedes them.
    for (const auto& entry : listFiles(dirPath)) {
        files->push_back(entry);
        // Symbolic links to folders are listed but not entered, so a loop cannot trap us.
        if (entry.back() == '/' && !fs::is_symlink(fs::path(stripTrailingSlashes(entry)))) {
            // The entry is passed as is; when it is absolute, resolve() returns it without
            // searching.
            listFilesRecursively(entry, files);
        }
    }
}

NS_CC_END
