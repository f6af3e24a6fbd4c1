#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv::core::nrbf {

// The primitive type codes of the .NET binary object format (MS-NRBF PrimitiveTypeEnumeration).
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

struct Object;

// One member of a serialised object: a primitive, a string, a nested object (an enum or struct written
// inline) or null. Integers of every width share `integer`; Single and Double share `real`.
struct Member {
    enum class Kind { Primitive, String, Object, Null };

    std::string name;
    Kind kind = Kind::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;  // UInt64 values above the signed range
    double real = 0.0;
    std::string text;
    std::shared_ptr<Object> object;

    static Member Bool(std::string name, bool value);
    static Member Int32(std::string name, std::int32_t value);
    static Member Single(std::string name, float value);
    static Member Nested(std::string name, std::shared_ptr<Object> value);
};

// A class instance: its full type name, the library (assembly) it belongs to and its members in the
// order they were written.
struct Object {
    std::string className;
    std::string libraryName;  // empty for system classes
    std::vector<Member> members;

    const Member* Find(std::string_view memberName) const;
};

}  // namespace hv::core::nrbf
