#pragma once
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/CCData.h"
#include "base/CCValue.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// A buffer getContents() can grow to the size of a file and fill.
class ResizableBuffer {
public:
    virtual ~ResizableBuffer() {}
    virtual void resize(size_t size) = 0;
    virtual void* buffer() const = 0;
};

template <typename T>
class ResizableBufferAdapter {};

template <typename CharT, typename Traits, typename Allocator>
class ResizableBufferAdapter<std::basic_string<CharT, Traits, Allocator>> : public ResizableBuffer {
    typedef std::basic_string<CharT, Traits, Allocator> BufferType;
    BufferType* _buffer;

public:
    explicit ResizableBufferAdapter(BufferType* buffer) : _buffer(buffer) {}
    void resize(size_t size) override { _buffer->resize((size + sizeof(CharT) - 1) / sizeof(CharT)); }
    void* buffer() const override { return _buffer->empty() ? nullptr : &_buffer->front(); }
};

template <typename T, typename Allocator>
class ResizableBufferAdapter<std::vector<T, Allocator>> : public ResizableBuffer {
    typedef std::vector<T, Allocator> BufferType;
    BufferType* _buffer;

public:
    explicit ResizableBufferAdapter(BufferType* buffer) : _buffer(buffer) {}
    void resize(size_t size) override { _buffer->resize((size + sizeof(T) - 1) / sizeof(T)); }
    void* buffer() const override { return _buffer->empty() ? nullptr : &_buffer->front(); }
};

template <>
class ResizableBufferAdapter<Data> : public ResizableBuffer {
    Data* _buffer;

public:
    explicit ResizableBufferAdapter(Data* buffer) : _buffer(buffer) {}
    void resize(size_t size) override;
    void* buffer() const override { return _buffer->getBytes(); }
};

// Finds resources through an ordered list of search paths and reads and writes files.
// Relative names are looked up in every search path (and every resolution directory within
// it); found paths are cached until purgeCachedEntries() or the search lists change.
// Every method may be called from any thread.
class FileUtils {
public:
    enum class Status { OK = 0, NotExists, OpenFailed, ReadFailed, NotInitialized, TooLarge, ObtainSizeFailed };

    static FileUtils* getInstance();
    // Drops the shared instance; the next getInstance() starts from the default state.
    static void destroyInstance();

    virtual ~FileUtils();

    virtual void purgeCachedEntries();

    // Reading. A missing or unreadable file logs its name and gives "" / a null Data.
    virtual std::string getStringFromFile(const std::string& filename) const;
    virtual Data getDataFromFile(const std::string& filename) const;
    template <typename T, typename Enable = typename std::enable_if<
                              std::is_base_of<ResizableBuffer, ResizableBufferAdapter<T>>::value>::type>
    Status getContents(const std::string& filename, T* buffer) const
    {
        ResizableBufferAdapter<T> adapter(buffer);
        return getContents(filename, &adapter);
    }
    virtual Status getContents(const std::string& filename, ResizableBuffer* buffer) const;

    // Lookup.
    virtual std::string fullPathForFilename(const std::string& filename) const;
    // The directory part of `relativeFile` (up to its last '/') followed by `filename`.
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const std::string& order, const bool front = false);
    virtual std::vector<std::string> getSearchResolutionsOrder() const;
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    std::string getDefaultResourceRootPath() const;
    void setDefaultResourceRootPath(const std::string& path);
    void addSearchPath(const std::string& path, const bool front = false);
    virtual std::vector<std::string> getSearchPaths() const;
    // The search paths as they were given, before the resource root was put in front of them.
    virtual std::vector<std::string> getOriginalSearchPaths() const;

    // The game's own folder for saved data, ending in '/', created on first use.
    virtual std::string getWritablePath() const;
    virtual void setWritablePath(const std::string& writablePath);

    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify() const;

    // Property lists (the XML dialect of sprite sheets, particles and our own data files).
    virtual ValueMap getValueMapFromFile(const std::string& filename) const;
    virtual ValueMap getValueMapFromData(const char* filedata, int filesize) const;
    virtual ValueVector getValueVectorFromFile(const std::string& filename) const;
    virtual bool writeToFile(const ValueMap& dict, const std::string& fullPath) const;
    virtual bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const;
    virtual bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) const;

    // Writing, to a path used as given. The file is replaced in one step (a temporary file
    // renamed over it), so readers and crashes never see it half written.
    virtual bool writeStringToFile(const std::string& dataStr, const std::string& fullPath) const;
    virtual bool writeDataToFile(const Data& data, const std::string& fullPath) const;

    // The file system.
    virtual bool isFileExist(const std::string& filename) const;
    virtual std::string getFileExtension(const std::string& filePath) const;
    virtual bool isAbsolutePath(const std::string& path) const;
    virtual bool isDirectoryExist(const std::string& dirPath) const;
    virtual bool createDirectory(const std::string& dirPath) const;
    virtual bool removeDirectory(const std::string& dirPath) const;
    virtual bool removeFile(const std::string& filepath) const;
    virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name) const;
    virtual bool renameFile(const std::string& oldfullpath, const std::string& newfullpath) const;
    // Size in bytes; 0 when a relative name is not found, -1 when the file cannot be examined.
    virtual long getFileSize(const std::string& filepath) const;
    // Full paths of the entries of a folder, sub-folders ending in '/', sorted by name.
    virtual std::vector<std::string> listFiles(const std::string& dirPath) const;
    virtual void listFilesRecursively(const std::string& dirPath, std::vector<std::string>* files) const;

protected:
    FileUtils();

private:
    std::string resolve(const std::string& filename, bool wantDirectory) const;
    std::string withResourceRoot(const std::string& path) const;
    std::string resolvedDirectory(const std::string& dirPath) const;

    mutable std::recursive_mutex _mutex;
    std::string _defaultResRootPath;
    std::vector<std::string> _searchPathArray;
    std::vector<std::string> _originalSearchPaths;
    std::vector<std::string> _searchResolutionsOrderArray;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    mutable std::unordered_map<std::string, std::string> _fullPathCacheDir;
    mutable std::string _writablePath;
    bool _popupNotify = true;
};

NS_CC_END
