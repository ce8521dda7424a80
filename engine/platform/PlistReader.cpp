/*
 * Turns XML property-list text into ValueMap or ValueVector trees. findRoot parses the whole
 * buffer with tinyxml2 and finds the first element with the requested name anywhere in the
 * document. Reader then walks that element's children: readValue picks a container reader or a
 * scalar by element name and reports false for kinds it does not know, which the dict and array
 * readers drop. The results hold copied text, so nothing refers to the XMLDocument after the read
 * functions return.
 */
#include "platform/PlistReader.h"

#include <tinyxml2.h>

#include <cstring>

#include "base/CCConsole.h"

NS_CC_BEGIN

namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

class Reader {
public:
    // The first element named `name`, in document order. (The XML parser refuses documents
    // nested deeper than a hundred levels, so recursion here and below is bounded.)
    static const XMLElement* findFirst(const XMLNode* node, const char* name)
    {
        for (const XMLElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
            // Pre-order search: an element is checked before its children, and an earlier
            // sibling's whole subtree is searched before later siblings.
            if (strcmp(child->Name(), name) == 0) return child;
            if (const XMLElement* found = findFirst(child, name)) return found;
        }
        return nullptr;
    }

    static ValueMap readDict(const XMLElement* dict)
    {
        ValueMap map;
        // A key waits for the next non-key element. Two keys in a row keep only the second, so
        // <key>a</key><key>b</key><integer>1</integer> gives b = 1.
        bool haveKey = false;
        std::string key;
        for (const XMLElement* child = dict->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (strcmp(child->Name(), "key") == 0) {
                key = textOf(child);
                haveKey = true;
                continue;
            }
            if (!haveKey) continue;  // a value with no key before it belongs to nothing
            // Cleared before the value is read, so an unrecognised value still uses up its key and
            // the pair is dropped.
            haveKey = false;
            Value value;
            // A repeated key overwrites the earlier value.
            if (readValue(child, &value)) map[key] = std::move(value);
        }
        return map;
    }

    static ValueVector readArray(const XMLElement* array)
    {
        ValueVector vector;
        for (const XMLElement* child = array->FirstChildElement(); child; child = child->NextSiblingElement()) {
            Value value;
            // Unrecognised elements are left out, so later items move up one index.
            if (readValue(child, &value)) vector.push_back(std::move(value));
        }
        return vector;
    }

private:
    static bool readValue(const XMLElement* element, Value* out)
    {
        const char* name = element->Name();
        if (strcmp(name, "dict") == 0) {
            *out = Value(readDict(element));
        } else if (strcmp(name, "array") == 0) {
            *out = Value(readArray(element));
        } else if (strcmp(name, "string") == 0) {
            *out = Value(textOf(element));
        } else if (strcmp(name, "integer") == 0) {
            *out = Value(parseInteger(textOf(element)));
        } else if (strcmp(name, "real") == 0) {
            *out = Value(parseDecimal(textOf(element)));
        } else if (strcmp(name, "true") == 0) {
            *out = Value(true);
        } else if (strcmp(name, "false") == 0) {
            *out = Value(false);
        } else {
            // out is left untouched, and the caller discards it.
            return false;
        }
        return true;
    }

    // All the text directly inside an element (entities decoded, whitespace kept).
    static std::string textOf(const XMLElement* element)
    {
        std::string text;
        for (const XMLNode* node = element->FirstChild(); node; node = node->NextSibling()) {
            // Only text nodes count. Comments and nested elements are skipped, so
            // <string>a<b/>c</string> reads as ac.
            if (const auto* piece = node->ToText()) text += piece->Value();
        }
        return text;
    }
};

// Parses the document and finds its root container; nullptr (after a log line) if there is none.
const XMLElement* findRoot(tinyxml2::XMLDocument& document, const char* xml, size_t size, const char* rootName,
                           const std::string& sourceName)
{
    if (!xml || size == 0) {
        log("Plist %s is empty", sourceName.c_str());
        return nullptr;
    }
    // Passing the size explicitly means the buffer need not end in a NUL.
    if (document.Parse(xml, size) != tinyxml2::XML_SUCCESS) {
        log("Plist %s is not valid XML: %s", sourceName.c_str(), document.ErrorStr());
        return nullptr;
    }
    // The search covers the whole document, so a <plist> wrapper, or any other wrapper, is stepped
    // through.
    const XMLElement* root = Reader::findFirst(&document, rootName);
    if (!root) log("Plist %s has no <%s>", sourceName.c_str(), rootName);
    return root;
}

}  // namespace

ValueMap PlistReader::readMap(const char* xml, size_t size, const std::string& sourceName)
{
    tinyxml2::XMLDocument document;
    const XMLElement* root = findRoot(document, xml, size, "dict", sourceName);
    // A missing root gives an empty map, the same result as an empty dictionary.
    return root ? Reader::readDict(root) : ValueMap();
}

ValueVector PlistReader::readVector(const char* xml, size_t size, const std::string& sourceName)
{
    tinyxml2::XMLDocument document;
    const XMLElement* root = findRoot(document, xml, size, "array", sourceName);
    if (!root) return ValueVector();
    // An array inside a dictionary is a value, not the root.
    for (const XMLNode* up = root->Parent(); up; up = up->Parent()) {
        const XMLElement* container = up->ToElement();
        if (container && strcmp(container->Name(), "dict") == 0) {
            log("Plist %s holds a dictionary, not an array", sourceName.c_str());
            return ValueVector();
        }
    }
    return Reader::readArray(root);
}

NS_CC_END
