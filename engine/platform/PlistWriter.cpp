/*
 * Serialises a ValueMap or ValueVector to XML property-list text with tinyxml2's printer. Writer
 * emits the declaration, doctype and plist element, then write recurses by value type.
 * Dictionaries go through writeSorted, which drops null entries and orders keys by their text.
 * Each toXml call builds a fresh Writer, because the printer keeps everything pushed to it.
 */
#include "platform/PlistWriter.h"

#include <tinyxml2.h>

#include <algorithm>

NS_CC_BEGIN

namespace {

class Writer {
public:
    // With no FILE given, output collects in the printer's memory buffer; compact mode off gives
    // indented output.
    Writer() : _printer(nullptr, false) {}

    std::string document(const Value& root)
    {
        // Writes the XML declaration without a byte-order mark.
        _printer.PushHeader(false, true);
        _printer.PushUnknown(
            "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
        _printer.OpenElement("plist");
        _printer.PushAttribute("version", "1.0");
        write(root);
        _printer.CloseElement();
        return std::string(_printer.CStr());
    }

private:
    void element(const char* name, const std::string& text)
    {
        // Compact mode keeps the text on the element's own line, so indentation adds no whitespace
        // inside the value.
        _printer.OpenElement(name, true);
        _printer.PushText(text.c_str());
        _printer.CloseElement(true);
    }

    template <typename Map>
    void writeSorted(const Map& map)
    {
        std::vector<std::pair<std::string, const Value*>> entries;
        for (const auto& entry : map) {
            // A null value is skipped together with its key, so no key is written without a value
            // after it.
            if (entry.second.isNull()) continue;
            entries.emplace_back(keyText(entry.first), &entry.second);
        }
        // Keys compare as strings, so int keys 9 and 10 come out as 10 then 9. The output order no
        // longer depends on the map's iteration order.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        _printer.OpenElement("dict");
        for (const auto& entry : entries) {
            element("key", entry.first);
            write(*entry.second);
        }
        _printer.CloseElement();
    }

    static std::string keyText(const std::string& key) { return key; }
    static std::string keyText(int key) { return std::to_string(key); }

    void write(const Value& value)
    {
        switch (value.getType()) {
        // Writes nothing, so a null inside an array simply disappears from it.
        case Value::Type::NONE: break;
        case Value::Type::BYTE:
        case Value::Type::INTEGER:
        case Value::Type::UNSIGNED: element("integer", value.asString()); break;
        case Value::Type::FLOAT: element("real", formatDecimal(value.asFloat())); break;
        case Value::Type::DOUBLE: element("real", formatDecimal(value.asDouble())); break;
        case Value::Type::BOOLEAN:
            _printer.OpenElement(value.asBool() ? "true" : "false", true);
            _printer.CloseElement(true);
            break;
        case Value::Type::STRING: element("string", value.asString()); break;
        case Value::Type::VECTOR:
            _printer.OpenElement("array");
            for (const auto& item : value.asValueVector()) write(item);
            _printer.CloseElement();
            break;
        case Value::Type::MAP: writeSorted(value.asValueMap()); break;
        case Value::Type::INT_KEY_MAP: writeSorted(value.asIntKeyMap()); break;
        }
    }

    tinyxml2::XMLPrinter _printer;
};

}  // namespace

std::string PlistWriter::toXml(const ValueMap& map) { return Writer().document(Value(map)); }

std::string PlistWriter::toXml(const ValueVector& vector) { return Writer().document(Value(vector)); }

NS_CC_END
