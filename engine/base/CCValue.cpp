/*
 * Implements Value, a tagged union: _type says which of _field (scalars), _string or one of three
 * owned containers holds the data. Copies deep-copy containers; moves hand them over and leave the
 * source NONE. The as* conversions turn any scalar kind into any other, clamping float-to-integer
 * casts and using the locale-independent text helpers parseDecimal, formatDecimal and
 * parseInteger, which UserDefault also uses. Container accessors asked for the wrong kind log and
 * return an empty container instead, and getDescription renders nested values as indented text.
 */
#include "base/CCValue.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>

#include "base/CCConsole.h"

NS_CC_BEGIN

const ValueVector ValueVectorNull;
const ValueMap ValueMapNull;
const ValueMapIntKey ValueMapIntKeyNull;
// Default-constructed, so its type is NONE.
const Value Value::Null;

namespace {

const char* typeName(Value::Type type)
{
    switch (type) {
    case Value::Type::NONE: return "none";
    case Value::Type::BYTE: return "byte";
    case Value::Type::INTEGER: return "integer";
    case Value::Type::UNSIGNED: return "unsigned";
    case Value::Type::FLOAT: return "float";
    case Value::Type::DOUBLE: return "double";
    case Value::Type::BOOLEAN: return "boolean";
    case Value::Type::STRING: return "string";
    case Value::Type::VECTOR: return "vector";
    case Value::Type::MAP: return "map";
    case Value::Type::INT_KEY_MAP: return "int-key map";
    }
    // Reached only for a Type outside the listed enumerators, for example one cast from an
    // integer.
    return "?";
}

// A double that does not fit the target integer type would be undefined behaviour to cast.
template <typename Int>
Int clampToInteger(double value)
{
    // NaN has no integer value and becomes 0.
    if (std::isnan(value)) return 0;
    // Comparison happens in double before any cast: for int, 3e9 gives INT_MAX and -3e9 gives
    // INT_MIN; for unsigned types any negative value gives 0.
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (value >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    // In range, the cast truncates toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<Int>(value);
}

std::string fixedNumber(double value, int decimals)
{
    std::ostringstream out;
    // The classic locale keeps '.' as the decimal point and adds no digit grouping, whatever the
    // global locale.
    out.imbue(std::locale::classic());
    // Fixed notation with a set count of decimals: 1.5 with 7 decimals gives "1.5000000".
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

template <typename Container>
Container& scratch()
{
    // One container per type and thread; clearing on every call drops anything written into it at
    // the next wrong-kind request on the same thread.
    thread_local Container empty;
    empty.clear();
    return empty;
}

}  // namespace

double parseDecimal(const std::string& text)
{
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r')) ++begin;
    // from_chars accepts neither leading whitespace nor a '+', so both are stripped first; " +2.5"
    // reads as 2.5.
    if (begin < end && *begin == '+') ++begin;
    double value = 0;
    // from_chars ignores the locale and stops at the first character it cannot use, so "2.5kg"
    // reads as 2.5.
    auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // Text with no number, a value beyond double range, and "inf" or "nan" all read as 0.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

namespace {
template <typename Number>
std::string shortestDecimal(Number value)
{
    // Infinity and NaN are written as "0", matching what parseDecimal returns for them.
    if (!std::isfinite(value)) return "0";
    // Fixed notation of the largest double needs 309 integer digits, so 512 bytes suffice.
    char buffer[512];
    // With no precision, to_chars writes the shortest digits that read back as the same value: 0.1
    // gives "0.1" and 1e20 gives "100000000000000000000".
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string formatDecimal(double value) { return shortestDecimal(value); }

// The float overload finds the shortest digits for the float itself, so 0.1f is not widened first
// into 0.100000001490116.
std::string formatDecimal(float value) { return shortestDecimal(value); }

int parseInteger(const std::string& text)
{
    // strtoll skips leading whitespace, reads an optional sign, stops at the first non-digit and
    // returns 0 when no digit comes: "3.9" gives 3, "abc" gives 0.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    // Values beyond int range, including the LLONG_MIN or LLONG_MAX strtoll returns on overflow,
    // clamp to INT_MIN or INT_MAX.
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

Value::Value() = default;
Value::Value(unsigned char v) : _type(Type::BYTE) { _field.byteVal = v; }
Value::Value(int v) : _type(Type::INTEGER) { _field.intVal = v; }
Value::Value(unsigned int v) : _type(Type::UNSIGNED) { _field.unsignedVal = v; }
Value::Value(float v) : _type(Type::FLOAT) { _field.floatVal = v; }
Value::Value(double v) : _type(Type::DOUBLE) { _field.doubleVal = v; }
Value::Value(bool v) : _type(Type::BOOLEAN) { _field.boolVal = v; }
// A null pointer gives an empty STRING, not a NONE value.
Value::Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
Value::Value(const std::string& v) : _type(Type::STRING), _string(v) {}
Value::Value(std::string&& v) : _type(Type::STRING), _string(std::move(v)) {}
// Each container constructor allocates a container of its own, owned by this Value.
Value::Value(const ValueVector& v) : _type(Type::VECTOR), _vector(new ValueVector(v)) {}
Value::Value(ValueVector&& v) : _type(Type::VECTOR), _vector(new ValueVector(std::move(v))) {}
Value::Value(const ValueMap& v) : _type(Type::MAP), _map(new ValueMap(v)) {}
Value::Value(ValueMap&& v) : _type(Type::MAP), _map(new ValueMap(std::move(v))) {}
Value::Value(const ValueMapIntKey& v) : _type(Type::INT_KEY_MAP), _intKeyMap(new ValueMapIntKey(v)) {}
Value::Value(ValueMapIntKey&& v) : _type(Type::INT_KEY_MAP), _intKeyMap(new ValueMapIntKey(std::move(v))) {}

// Both constructors assign onto a default NONE value, so the container pointers start empty.
Value::Value(const Value& other) { *this = other; }

Value::Value(Value&& other) noexcept { *this = std::move(other); }

Value::~Value() = default;

Value& Value::operator=(const Value& other)
{
    if (this == &other) return *this;
    // Copy first: `other` may live inside one of our own containers.
    Value copy;
    copy._type = other._type;
    copy._field = other._field;
    copy._string = other._string;
    // Containers are deep-copied, so the two Values share nothing afterwards.
    if (other._vector) copy._vector.reset(new ValueVector(*other._vector));
    if (other._map) copy._map.reset(new ValueMap(*other._map));
    if (other._intKeyMap) copy._intKeyMap.reset(new ValueMapIntKey(*other._intKeyMap));
    *this = std::move(copy);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this == &other) return *this;
    _type = other._type;
    _field = other._field;
    _string = std::move(other._string);
    _vector = std::move(other._vector);
    _map = std::move(other._map);
    _intKeyMap = std::move(other._intKeyMap);
    // The source is left NONE with an empty string and null container pointers; its _field bits
    // stay as they were.
    other._type = Type::NONE;
    other._string.clear();
    return *this;
}

// Each typed assignment builds a temporary Value and move-assigns it, so content of any previous
// kind is released.
Value& Value::operator=(unsigned char v) { return *this = Value(v); }
Value& Value::operator=(int v) { return *this = Value(v); }
Value& Value::operator=(unsigned int v) { return *this = Value(v); }
Value& Value::operator=(float v) { return *this = Value(v); }
Value& Value::operator=(double v) { return *this = Value(v); }
Value& Value::operator=(bool v) { return *this = Value(v); }
Value& Value::operator=(const char* v) { return *this = Value(v); }
Value& Value::operator=(const std::string& v) { return *this = Value(v); }
Value& Value::operator=(std::string&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueVector& v) { return *this = Value(v); }
Value& Value::operator=(ValueVector&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueMap& v) { return *this = Value(v); }
Value& Value::operator=(ValueMap&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueMapIntKey& v) { return *this = Value(v); }
Value& Value::operator=(ValueMapIntKey&& v) { return *this = Value(std::move(v)); }

bool Value::operator==(const Value& other) const
{
    // Identity returns true before any comparison, so a NaN FLOAT equals itself as the same object
    // but not a copy of itself.
    if (this == &other) return true;
    // Kinds are never mixed: Value(1) and Value(1.0f) compare unequal.
    if (_type != other._type) return false;
    switch (_type) {
    case Type::NONE: return true;
    case Type::BYTE: return _field.byteVal == other._field.byteVal;
    case Type::INTEGER: return _field.intVal == other._field.intVal;
    case Type::UNSIGNED: return _field.unsignedVal == other._field.unsignedVal;
    case Type::FLOAT: return _field.floatVal == other._field.floatVal;
    case Type::DOUBLE: return _field.doubleVal == other._field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal == other._field.boolVal;
    case Type::STRING: return _string == other._string;
    case Type::VECTOR: return *_vector == *other._vector;
    case Type::MAP: return *_map == *other._map;
    case Type::INT_KEY_MAP: return *_intKeyMap == *other._intKeyMap;
    }
    return false;
}

double Value::asDouble() const
{
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::UNSIGNED: return _field.unsignedVal;
    case Type::FLOAT: return _field.floatVal;
    case Type::DOUBLE: return _field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal ? 1.0 : 0.0;
    // Strings go through parseDecimal, so unparsable text gives 0; NONE and containers give 0 as
    // well.
    case Type::STRING: return parseDecimal(_string);
    default: return 0.0;
    }
}

float Value::asFloat() const
{
    // FLOAT is returned directly; other kinds go through the double conversion and are rounded to
    // float.
    if (_type == Type::FLOAT) return _field.floatVal;
    return static_cast<float>(asDouble());
}

int Value::asInt() const
{
    switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::UNSIGNED: return static_cast<int>(_field.unsignedVal);
    case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
    case Type::STRING: return parseInteger(_string);
    case Type::FLOAT:
    // Float kinds clamp: 1e10 gives INT_MAX and NaN gives 0.
    case Type::DOUBLE: return clampToInteger<int>(asDouble());
    default: return 0;
    }
}

unsigned int Value::asUnsignedInt() const
{
    switch (_type) {
    case Type::UNSIGNED: return _field.unsignedVal;
    case Type::FLOAT:
    case Type::DOUBLE: return clampToInteger<unsigned int>(asDouble());
    // Other kinds go through asInt and convert modulo 2^32, so Value(-1) gives 4294967295.
    default: return static_cast<unsigned int>(asInt());
    }
}

unsigned char Value::asByte() const
{
    if (_type == Type::BYTE) return _field.byteVal;
    if (_type == Type::FLOAT || _type == Type::DOUBLE) return clampToInteger<unsigned char>(asDouble());
    // Likewise modulo 256: Value(300) gives 44, while Value(300.0) clamps to 255.
    return static_cast<unsigned char>(asInt());
}

bool Value::asBool() const
{
    switch (_type) {
    case Type::BYTE: return _field.byteVal != 0;
    case Type::INTEGER: return _field.intVal != 0;
    case Type::UNSIGNED: return _field.unsignedVal != 0;
    case Type::FLOAT: return _field.floatVal != 0.0f;
    case Type::DOUBLE: return _field.doubleVal != 0.0;
    case Type::BOOLEAN: return _field.boolVal;
    // Only "0" and "false" are false; any other text, including "", "no" and "FALSE", is true.
    case Type::STRING: return !(_string == "0" || _string == "false");
    default: return false;
    }
}

std::string Value::asString() const
{
    switch (_type) {
    case Type::BYTE: return std::to_string(_field.byteVal);
    case Type::INTEGER: return std::to_string(_field.intVal);
    case Type::UNSIGNED: return std::to_string(_field.unsignedVal);
    // Unlike formatDecimal, floats get 7 fixed decimals and doubles 16, so 0.5 as a DOUBLE reads
    // "0.5000000000000000".
    case Type::FLOAT: return fixedNumber(_field.floatVal, 7);
    case Type::DOUBLE: return fixedNumber(_field.doubleVal, 16);
    case Type::BOOLEAN: return _field.boolVal ? "true" : "false";
    case Type::STRING: return _string;
    default: return "";
    }
}

bool Value::wrongContainerRequest(Type wanted) const
{
    if (_type == wanted) return false;
    // Asking a NONE value for a container is quiet; only a value holding another kind is logged.
    if (_type != Type::NONE) {
        log("Value: asked for a %s, but the value holds a %s; using an empty one", typeName(wanted), typeName(_type));
    }
    return true;
}

ValueVector& Value::asValueVector()
{
    // The non-const accessor returns the thread's cleared scratch container, so writes into it
    // never reach this Value.
    if (wrongContainerRequest(Type::VECTOR)) return scratch<ValueVector>();
    return *_vector;
}

const ValueVector& Value::asValueVector() const
{
    // The const accessor returns the shared empty constant.
    if (wrongContainerRequest(Type::VECTOR)) return ValueVectorNull;
    return *_vector;
}

ValueMap& Value::asValueMap()
{
    if (wrongContainerRequest(Type::MAP)) return scratch<ValueMap>();
    return *_map;
}

const ValueMap& Value::asValueMap() const
{
    if (wrongContainerRequest(Type::MAP)) return ValueMapNull;
    return *_map;
}

ValueMapIntKey& Value::asIntKeyMap()
{
    if (wrongContainerRequest(Type::INT_KEY_MAP)) return scratch<ValueMapIntKey>();
    return *_intKeyMap;
}

const ValueMapIntKey& Value::asIntKeyMap() const
{
    if (wrongContainerRequest(Type::INT_KEY_MAP)) return ValueMapIntKeyNull;
    return *_intKeyMap;
}

void Value::clear()
{
    _type = Type::NONE;
    // The scalar bits are zeroed as well as the string and containers released.
    _field.doubleVal = 0;
    _string.clear();
    _vector.reset();
    _map.reset();
    _intKeyMap.reset();
}

namespace {

void describe(const Value& value, int depth, std::string& out);

void indent(int depth, std::string& out) { out.append(static_cast<size_t>(depth) * 4, ' '); }

// Each level indents four spaces and every scalar ends its own line: the vector [1, 2] at depth 0
// gives the lines "[", "    1", "    2" and "]".
void describe(const Value& value, int depth, std::string& out)
{
    switch (value.getType()) {
    case Value::Type::VECTOR:
        out += "[\n";
        for (const auto& item : value.asValueVector()) {
            indent(depth + 1, out);
            // A nested container's opening bracket follows the indent on the same line, and its
            // closing bracket is indented one level deeper than its parent's.
            describe(item, depth + 1, out);
        }
        indent(depth, out);
        out += "]\n";
        break;
    case Value::Type::MAP:
        out += "{\n";
        for (const auto& entry : value.asValueMap()) {
            indent(depth + 1, out);
            out += entry.first + ": ";
            describe(entry.second, depth + 1, out);
        }
        indent(depth, out);
        out += "}\n";
        break;
    case Value::Type::INT_KEY_MAP:
        out += "{\n";
        for (const auto& entry : value.asIntKeyMap()) {
            indent(depth + 1, out);
            out += std::to_string(entry.first) + ": ";
            describe(entry.second, depth + 1, out);
        }
        indent(depth, out);
        out += "}\n";
        break;
    // Scalars use asString; NONE gives an empty line.
    default: out += value.asString() + "\n"; break;
    }
}

}  // namespace

std::string Value::getDescription() const
{
    // The leading newline puts the first line of the value below any text the description is
    // appended to.
    std::string out = "\n";
    describe(*this, 0, out);
    return out;
}

NS_CC_END
