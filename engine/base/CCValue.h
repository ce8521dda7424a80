#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class Value;

typedef std::vector<Value> ValueVector;
typedef std::unordered_map<std::string, Value> ValueMap;
typedef std::unordered_map<int, Value> ValueMapIntKey;

extern const ValueVector ValueVectorNull;
extern const ValueMap ValueMapNull;
extern const ValueMapIntKey ValueMapIntKeyNull;

// A loosely typed value, as plists and scene files store them. Scalars convert freely into
// each other (asInt of a real truncates, asFloat of a string parses it, asBool of a string is
// false only for "0" and "false"); containers are reached through asValueVector/asValueMap.
// Asking a scalar for a container gives an empty one instead of failing.
class Value {
public:
    enum class Type { NONE = 0, BYTE, INTEGER, UNSIGNED, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

    static const Value Null;

    Value();
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(unsigned int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(std::string&& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(unsigned char v);
    Value& operator=(int v);
    Value& operator=(unsigned int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const char* v);
    Value& operator=(const std::string& v);
    Value& operator=(std::string&& v);
    Value& operator=(const ValueVector& v);
    Value& operator=(ValueVector&& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(ValueMap&& v);
    Value& operator=(const ValueMapIntKey& v);
    Value& operator=(ValueMapIntKey&& v);

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // The mutable forms hand out the stored container. On a value of another type they hand
    // out a scratch container (empty on every call), so writes through it are dropped.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    bool isNull() const { return _type == Type::NONE; }
    Type getType() const { return _type; }
    std::string getDescription() const;
    void clear();

private:
    bool wrongContainerRequest(Type wanted) const;

    Type _type = Type::NONE;
    union {
        unsigned char byteVal;
        int intVal;
        unsigned int unsignedVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
    } _field{};
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
    std::unique_ptr<ValueMapIntKey> _intKeyMap;
};

// Decimal text to a number, the way every loader reads numbers from text: leading spaces and a
// '+' allowed, the longest valid prefix taken, independent of the C locale; 0 for no number.
double parseDecimal(const std::string& text);
// The shortest plain decimal (no exponent) that reads back as exactly the same number.
std::string formatDecimal(double value);
std::string formatDecimal(float value);
// Integer text the way C atoi reads it, clamped to the int range instead of overflowing.
int parseInteger(const std::string& text);

NS_CC_END
