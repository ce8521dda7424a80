/*
 * Keeps the game's settings as a string-to-string map in memory and mirrors it into one XML file,
 * rewriting the whole file after every change. The first getInstance fixes the file path and
 * builds the instance, whose constructor loads the file: a missing file is replaced by an empty
 * one, and one that cannot be read or parsed is salvaged entry by entry, moved aside and
 * rewritten. The typed getters and setters all go through lookup and store, which take the
 * instance mutex and convert text with parseInteger, parseDecimal and formatDecimal. store saves
 * at once, and save records a failed write in _unsaved so flush can retry it.
 */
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

// Built on first use, so the lock exists whenever getInstance, destroyInstance or getXMLFilePath
// run, whatever the order of static initialisation.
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
    // Bytes are read as unsigned char, so UTF-8 sequences (bytes 0x80 and above) pass through
    // unchanged.
    for (unsigned char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // A tab (9) becomes "&#9;" and DEL (127) becomes "&#127;".
            if (c < 0x20 || c == 0x7f)
                out += "&#" + std::to_string(c) + ";";
            else
                out += static_cast<char>(c);
        }
    }
}

// The map is ordered, so entries are written sorted by key and equal values always give the same
// file text.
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
    // gmtime_r fills the caller's struct rather than a shared buffer, and UTC keeps the names
    // independent of the device's time zone.
    gmtime_r(&now, &utc);
    char text[32];
    // The format yields 15 characters (8 digits, a dash, 6 digits), well inside the 32-byte
    // buffer.
    strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool pathExists(const std::string& path)
{
    struct stat info;
    // lstat does not follow symbolic links, so a link whose target is missing still counts as
    // existing and is not chosen as a new name.
    return lstat(path.c_str(), &info) == 0;
}

// One element of the settings file into the values: <entry key=".." value=".."/>, or an
// element named after its key with the value as its text (an older layout, where the first
// of two equal keys is kept).
void readEntry(const tinyxml2::XMLElement* item, std::map<std::string, std::string>& values)
{
    const char* key = item->Attribute("key");
    if (key) {
        const char* value = item->Attribute("value");
        // In the attribute layout a later entry with the same key overwrites an earlier one, and a
        // missing value attribute stores an empty string, which the getters treat like an absent
        // key.
        values[key] = value ? value : "";
    } else {
        const char* text = item->GetText();
        values.emplace(item->Name(), text ? text : "");
    }
}

// Where the element starting at `start` ends (one past its last '>'), or npos when the text
// ends first. End tags, comments and declarations count as elements of their own; the root's
// start tag ends at its '>', so the entries inside it come next.
size_t elementEnd(const std::string& xml, size_t start)
{
    // Tracks the open quote character so a '>' inside an attribute value, such as value="a>b",
    // does not end the tag.
    char quote = 0;
    size_t close = start + 1;
    for (; close < xml.size(); ++close) {
        const char c = xml[close];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    // No closing '>' before the text ends: the element was cut off, and the caller stops salvaging
    // here.
    if (close >= xml.size()) return std::string::npos;
    const char first = xml[start + 1];
    if (first == '/' || first == '?' || first == '!' || xml[close - 1] == '/') return close + 1;
    // The name runs up to the first space, line break, slash or '>'; for <volume>0.5</volume> it
    // is "volume", and the element ends after the next "</volume" tag's '>'.
    const size_t nameEnd = xml.find_first_of(" \t\r\n/>", start + 1);
    const std::string name = xml.substr(start + 1, nameEnd - start - 1);
    // Not searching for the root's end tag keeps a file whose root never closes salvageable.
    if (name == kRootName) return close + 1;
    const size_t endTag = xml.find("</" + name, close + 1);
    if (endTag == std::string::npos) return std::string::npos;
    const size_t endTagClose = xml.find('>', endTag);
    return endTagClose == std::string::npos ? std::string::npos : endTagClose + 1;
}

// Every complete entry of a file that does not parse as a whole, each read on its own: a file
// cut short keeps everything before the cut, a garbled entry costs only itself.
size_t salvageEntries(const std::string& xml, std::map<std::string, std::string>& values)
{
    size_t salvaged = 0;
    // Each pass parses one element into its own XMLDocument, so a failure in one element affects
    // no other.
    for (size_t start = xml.find('<'); start != std::string::npos; start = xml.find('<', start)) {
        const size_t end = elementEnd(xml, start);
        if (end == std::string::npos) break;
        tinyxml2::XMLDocument piece;
        const tinyxml2::XMLElement* item = nullptr;
        // End tags are skipped outright; pieces that fail to parse, yield no element (a
        // declaration or comment) or are the root's own tag are skipped too.
        if (xml[start + 1] != '/' && piece.Parse(xml.data() + start, end - start) == tinyxml2::XML_SUCCESS &&
            (item = piece.RootElement()) != nullptr && std::strcmp(item->Name(), kRootName) != 0) {
            readEntry(item, values);
            ++salvaged;
        }
        // The next search starts after this element, so an older-layout element's text and end tag
        // are not visited again.
        start = end;
    }
    return salvaged;
}

}  // namespace

std::string UserDefault::s_filePath;

UserDefault* UserDefault::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!s_sharedUserDefault) {
        // The path is set before construction because the constructor's load reads s_filePath.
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
    // Clearing the path makes the next getInstance or getXMLFilePath compute it afresh from the
    // writable path.
    s_filePath.clear();
}

const std::string& UserDefault::getXMLFilePath()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    // Filled lazily, so the path can be asked for before any instance exists.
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
        // A missing file (ENOENT) is the normal first run; any other failure to open, such as lack
        // of permission, means an existing file is set aside before the save below writes a new
        // one.
        if (errno != ENOENT) {
            setAside(strerror(errno));
        }
        save();  // a fresh, empty settings file
        return;
    }
    char chunk[8192];
    size_t read;
    while ((read = fread(chunk, 1, sizeof(chunk), file)) > 0) xml.append(chunk, read);
    // A read error keeps whatever bytes arrived before it, and recover salvages the complete
    // entries among them.
    bool readError = ferror(file) != 0;
    fclose(file);
    if (readError) {
        recover(xml, "read error");
        return;
    }

    tinyxml2::XMLDocument document;
    // A syntax error anywhere, including a file cut off mid-write, fails the whole parse and sends
    // the text to recover.
    const bool parsed = document.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS;
    const tinyxml2::XMLElement* root = parsed ? document.RootElement() : nullptr;
    if (!root) {
        recover(xml, parsed ? "no root element" : document.ErrorName());
        return;
    }
    // Only element children of the root are read; text and comments between entries are skipped.
    for (const auto* item = root->FirstChildElement(); item; item = item->NextSiblingElement())
        readEntry(item, _values);
}

void UserDefault::recover(const std::string& xml, const char* reason)
{
    // Salvage works on the text in memory, so it is done before setAside moves the file; save then
    // writes the merged values to a new file at the original path.
    const size_t salvaged = salvageEntries(xml, _values);
    setAside(reason);
    log("UserDefault: kept %zu complete entries of the damaged file", salvaged);
    save();
}

void UserDefault::setAside(const char* reason)
{
    // If that name is taken, suffixes from 2 upward are tried: <name>.damaged-<time>, then -2,
    // then -3, until a free name is found.
    std::string base = s_filePath + ".damaged-" + timestamp();
    std::string target = base;
    for (int n = 2; pathExists(target); ++n) target = base + "-" + std::to_string(n);
    if (rename(s_filePath.c_str(), target.c_str()) == 0) {
        log("UserDefault: %s could not be read (%s); kept it as %s and started from what could be read",
            s_filePath.c_str(), reason, target.c_str());
    } else {
        log("UserDefault: %s could not be read (%s) and could not be moved aside (%s)", s_filePath.c_str(), reason,
            strerror(errno));
    }
}

bool UserDefault::save()
{
    std::string xml = toXml(_values);
    const bool saved = writeFileAtomically(s_filePath, xml.data(), xml.size());
    // Only changes of state are logged: the first failed save and the first success after
    // failures; repeated failures stay silent.
    if (!saved && !_unsaved) {
        log("UserDefault: settings not saved; the changes are kept and written with the next save");
    } else if (saved && _unsaved) {
        log("UserDefault: the changes kept since a failed save are written now");
    }
    // Callers hold _mutex, except load and recover, which run from the constructor before the
    // instance is handed out.
    _unsaved = !saved;
    return saved;
}

bool UserDefault::lookup(const char* key, std::string* text)
{
    // A null key reads as absent, so every getter returns its default.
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
    // Each store rewrites the whole file, so setting n keys in a row costs n full writes.
    _values[key] = text;
    save();
}

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }

bool UserDefault::getBoolForKey(const char* key, bool defaultValue)
{
    std::string text;
    // An empty stored text counts as absent, so a key set to "" returns the default here and in
    // every typed getter.
    if (!lookup(key, &text) || text.empty()) return defaultValue;
    // Any text other than exactly "true", such as "1" or "True", reads as false.
    return text == "true";
}

int UserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }

int UserDefault::getIntegerForKey(const char* key, int defaultValue)
{
    std::string text;
    if (!lookup(key, &text) || text.empty()) return defaultValue;
    // parseInteger clamps out-of-range text to INT_MIN or INT_MAX and reads unparsable text as 0.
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

// These spellings match what getBoolForKey compares against.
void UserDefault::setBoolForKey(const char* key, bool value) { store(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { store(key, std::to_string(value)); }

// formatDecimal writes the shortest fixed-notation text that reads back as the same number, so a
// stored float survives parseDecimal unchanged.
void UserDefault::setFloatForKey(const char* key, float value) { store(key, formatDecimal(value)); }

void UserDefault::setDoubleForKey(const char* key, double value) { store(key, formatDecimal(value)); }

void UserDefault::setStringForKey(const char* key, const std::string& value) { store(key, value); }

void UserDefault::flush()
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Saves only when the last save failed; otherwise every change is already on disk.
    if (_unsaved) save();
}

void UserDefault::deleteValueForKey(const char* key)
{
    if (!key) return;
    std::lock_guard<std::mutex> lock(_mutex);
    // Saves only when a key was actually removed, so deleting an absent key leaves the file alone.
    if (_values.erase(key) > 0) save();
}

NS_CC_END
