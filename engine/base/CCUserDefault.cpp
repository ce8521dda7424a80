#include "base/CCUserDefault.h"

#include <sys/stat.h>
#include <tinyxml2.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/CCConsole.h"
#include "base/CCValue.h"
#include "platform/AtomicFile.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

const char* kFileName = "UserDefault.xml";
const char* kRootName = "userDefaultRoot";
const char* kEntryName = "entry";

std::mutex& instanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

UserDefault* s_sharedUserDefault = nullptr;

// Escapes text for a double-quoted attribute. Control characters become character
// references, so tabs, line breaks and carriage returns come back exactly as they were.
void appendEscaped(std::string& out, const std::string& text)
{
    for (unsigned char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (c < 0x20 || c == 0x7f) out += "&#" + std::to_string(c) + ";";
            else out += static_cast<char>(c);
        }
    }
}

std::string toXml(const std::map<std::string, std::string>& values)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    xml += kRootName;
    xml += ">\n";
    for (const auto& entry : values) {
        xml += "    <";
        xml += kEntryName;
        xml += " key=\"";
        appendEscaped(xml, entry.first);
        xml += "\" value=\"";
        appendEscaped(xml, entry.second);
        xml += "\"/>\n";
    }
    xml += "</";
    xml += kRootName;
    xml += ">\n";
    return xml;
}

std::string timestamp()
{
    time_t now = time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    char text[32];
    strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool pathExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string UserDefault::s_filePath;

UserDefault* UserDefault::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!s_sharedUserDefault) {
        s_filePath = FileUtils::getInstance()->getWritablePath() + kFileName;
        s_sharedUserDefault = new UserDefault();
    }
    return s_sharedUserDefault;
}

void UserDefault::destroyInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    delete s_sharedUserDefault;
    s_sharedUserDefault = nullptr;
    s_filePath.clear();
}

const std::string& UserDefault::getXMLFilePath()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (s_filePath.empty()) s_filePath = FileUtils::getInstance()->getWritablePath() + kFileName;
    return s_filePath;
}

bool UserDefault::isXMLFileExist() { return pathExists(getXMLFilePath()); }

UserDefault::UserDefault() { load(); }

UserDefault::~UserDefault() = default;

void UserDefault::load()
{
    removeLeftoverTemporaryFiles(s_filePath);
    std::string xml;
    FILE* file = fopen(s_filePath.c_str(), "rbe");
    if (!file) {
        if (errno != ENOENT) {
            setAside(strerror(errno));
        }
        save();  // a fresh, empty settings file
        return;
    }
    char chunk[8192];
    size_t read;
    while ((read = fread(chunk, 1, sizeof(chunk), file)) > 0) xml.append(chunk, read);
    bool readError = ferror(file) != 0;
    fclose(file);
    if (readError) {
        setAside("read error");
        save();
        return;
    }

    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        setAside(document.ErrorName());
        save();
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) {
        setAside("no root element");
        save();
        return;
    }
    for (const auto* item = root->FirstChildElement(); item; item = item->NextSiblingElement()) {
        const char* key = item->Attribute("key");
        if (key) {
            const char* value = item->Attribute("value");
            _values[key] = value ? value : "";
        } else {
            // An older layout named each element after its key.
            const char* text = item->GetText();
            _values.emplace(item->Name(), text ? text : "");
        }
    }
}

void UserDefault::setAside(const char* reason)
{
    std::string base = s_filePath + ".damaged-" + timestamp();
    std::string target = base;
    for (int n = 2; pathExists(target); ++n) target = base + "-" + std::to_string(n);
    if (rename(s_filePath.c_str(), target.c_str()) == 0) {
        log("UserDefault: %s could not be read (%s); kept it as %s and started with empty settings",
            s_filePath.c_str(), reason, target.c_str());
    } else {
        log("UserDefault: %s could not be read (%s) and could not be moved aside (%s); starting with empty settings",
            s_filePath.c_str(), reason, strerror(errno));
    }
}

bool UserDefault::save()
{
    std::string xml = toXml(_values);
    _unsaved = !writeFileAtomically(s_filePath, xml.data(), xml.size());
    return !_unsaved;
}

bool UserDefault::lookup(const char* key, std::string* text)
{
    if (!key) return false;
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _values.find(key);
    if (found == _values.end()) return false;
    *text = found->second;
    return true;
}

void UserDefault::store(const char* key, const std::string& text)
{
    if (!key) {
        log("UserDefault: a value was set without a key; ignored");
        return;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _values[key] = text;
    save();
}

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }

bool UserDefault::getBoolForKey(const char* key, bool defaultValue)
{
    std::string text;
    if (!lookup(key, &text) || text.empty()) return defaultValue;
    return text == "true";
}

int UserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }

int UserDefault::getIntegerForKey(const char* key, int defaultValue)
{
    std::string text;
    if (!lookup(key, &text) || text.empty()) return defaultValue;
    return parseInteger(text);
}

float UserDefault::getFloatForKey(const char* key) { return getFloatForKey(key, 0.0f); }

float UserDefault::getFloatForKey(const char* key, float defaultValue)
{
    std::string text;
    if (!lookup(key, &text) || text.empty()) return defaultValue;
    return static_cast<float>(parseDecimal(text));
}

double UserDefault::getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }

double UserDefault::getDoubleForKey(const char* key, double defaultValue)
{
    std::string text;
    if (!lookup(key, &text) || text.empty()) return defaultValue;
    return parseDecimal(text);
}

std::string UserDefault::getStringForKey(const char* key) { return getStringForKey(key, ""); }

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue)
{
    std::string text;
    if (!lookup(key, &text) || text.empty()) return defaultValue;
    return text;
}

void UserDefault::setBoolForKey(const char* key, bool value) { store(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { store(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const char* key, float value) { store(key, formatDecimal(value)); }

void UserDefault::setDoubleForKey(const char* key, double value) { store(key, formatDecimal(value)); }

void UserDefault::setStringForKey(const char* key, const std::string& value) { store(key, value); }

void UserDefault::flush()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_unsaved) save();
}

void UserDefault::deleteValueForKey(const char* key)
{
    if (!key) return;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_values.erase(key) > 0) save();
}

NS_CC_END
