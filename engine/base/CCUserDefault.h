#pragma once
#include <map>
#include <mutex>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// The game's key-value settings, kept in UserDefault.xml in the writable folder.
//
// Every setter writes the whole file at once through a temporary file that is flushed and
// renamed over the old one, so the file on disk is always complete: a crash loses at most
// the write in progress, never what was saved before. Keys and values may be any text; they
// are stored as escaped attributes, never as XML element names. A file that cannot be read
// is moved aside (UserDefault.xml.damaged-<time>) with a log line instead of being
// overwritten, and every complete entry in it is carried over into the new file. All methods
// may be called from any thread.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Drops the shared instance; the next getInstance() reads the file again.
    static void destroyInstance();
    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();

    bool getBoolForKey(const char* key);
    virtual bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key);
    virtual int getIntegerForKey(const char* key, int defaultValue);
    float getFloatForKey(const char* key);
    virtual float getFloatForKey(const char* key, float defaultValue);
    double getDoubleForKey(const char* key);
    virtual double getDoubleForKey(const char* key, double defaultValue);
    std::string getStringForKey(const char* key);
    virtual std::string getStringForKey(const char* key, const std::string& defaultValue);

    virtual void setBoolForKey(const char* key, bool value);
    virtual void setIntegerForKey(const char* key, int value);
    virtual void setFloatForKey(const char* key, float value);
    virtual void setDoubleForKey(const char* key, double value);
    virtual void setStringForKey(const char* key, const std::string& value);

    // Every setter already saves, and a failed save keeps its changes in memory for the next
    // one; flush() retries such a save at once (the game calls it on going to the background
    // and at exit).
    virtual void flush();
    virtual void deleteValueForKey(const char* key);

    virtual ~UserDefault();

protected:
    UserDefault();

private:
    bool lookup(const char* key, std::string* text);
    void store(const char* key, const std::string& text);
    void load();
    // A file that cannot be read whole: its complete entries are kept, the file is set aside
    // and a new one is written.
    void recover(const std::string& xml, const char* reason);
    void setAside(const char* reason);
    bool save();

    static std::string s_filePath;
    std::mutex _mutex;
    std::map<std::string, std::string> _values;
    bool _unsaved = false;
};

NS_CC_END
