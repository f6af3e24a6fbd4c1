/*
 * Serializes a tree of objects into one .NET binary-format message by appending bytes to a
 * growable buffer. Two walks over the tree share the state in Writer: the first gives each library
 * an id, so that the library records can come before the classes that cite them, and the second
 * writes the classes depth first. Within a class the metadata comes before the values, and a
 * nested object is written in full at the place of its value. The id counters are not reset, so
 * one Writer serves one message.
 */
#include "core/save/nrbf_writer.h"

#include <bit>
#include <cstring>
#include <map>
#include <string>

#include "core/save/nrbf_record_type.h"
#include "core/save/save_error.h"

namespace hv::core::nrbf {
namespace {

class Writer {
public:
    explicit Writer(GrowableBuffer& out) : out_(out) {}

    // The root id in the header must equal the id passed to ClassRecord, here 1. Library records
    // come out in the map's name order, not in id order, which does no harm because each record
    // carries its own id.
    void Message(const Object& root) {
        Byte(RecordType::SerializedStreamHeader);
        Int32(1);   // root object id
        Int32(-1);  // header id
        Int32(1);   // major version
        Int32(0);   // minor version
        // Id 1 belongs to the root object, so libraries count from 2.
        std::int32_t nextLibraryId = 2;
        CollectLibraries(root, nextLibraryId);
        for (const auto& [name, id] : libraries_) {
            Byte(RecordType::BinaryLibrary);
            Int32(id);
            String(name);
        }
        ClassRecord(root, 1);
        Byte(RecordType::MessageEnd);
    }

private:
    // A name met again keeps its first id. An empty name marks a system class, which gets no
    // library record. The walk has to reach each object that ClassRecord will write, because the
    // later lookups with at() throw for a name that is not in the map. A member without its object
    // is passed over here and refused by TypeOf.
    void CollectLibraries(const Object& object, std::int32_t& nextId) {
        if (!object.libraryName.empty() && !libraries_.contains(object.libraryName))
            libraries_[object.libraryName] = nextId++;
        for (const Member& m : object.members)
            if (m.kind == Member::Kind::Object && m.object) CollectLibraries(*m.object, nextId);
    }

    // The format is positional: all names, then all types, then all additional type data, then the
    // library id, then all values. Merging these loops into one loop per member would produce a
    // message that readers misparse.
    void ClassRecord(const Object& object, std::int32_t objectId) {
        const bool system = object.libraryName.empty();
        Byte(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        Int32(objectId);
        String(object.className);
        Int32(static_cast<std::int32_t>(object.members.size()));
        for (const Member& m : object.members) String(m.name);
        for (const Member& m : object.members) out_.Append(static_cast<std::uint8_t>(TypeOf(m)));
        for (const Member& m : object.members) AdditionalInfo(m);
        if (!system) Int32(libraries_.at(object.libraryName));
        for (const Member& m : object.members) Value(m);
    }

    // ClassRecord calls this for each member before it writes additional data or values, so the
    // throw for an absent object lets AdditionalInfo and Value dereference m.object. A null is
    // declared as Object, since it has no more exact type to give.
    static BinaryType TypeOf(const Member& m) {
        switch (m.kind) {
            case Member::Kind::Primitive:
                return BinaryType::Primitive;
            case Member::Kind::String:
                return BinaryType::String;
            case Member::Kind::Null:
                return BinaryType::Object;
            case Member::Kind::Object:
                if (!m.object) throw SaveEncodeError("member " + m.name + " has no object");
                return m.object->libraryName.empty() ? BinaryType::SystemClass : BinaryType::Class;
        }
        return BinaryType::Object;
    }

    // Switches on TypeOf rather than on the member's kind, so the extra data matches the type byte
    // already written. String and Object take none.
    void AdditionalInfo(const Member& m) {
        switch (TypeOf(m)) {
            case BinaryType::Primitive:
                out_.Append(static_cast<std::uint8_t>(m.primitive));
                break;
            case BinaryType::SystemClass:
                String(m.object->className);
                break;
            case BinaryType::Class:
                String(m.object->className);
                Int32(libraries_.at(m.object->libraryName));
                break;
            default:
                break;
        }
    }

    // A primitive is written bare, since its type already stands in the class metadata; the other
    // kinds start with a record type byte.
    void Value(const Member& m) {
        switch (m.kind) {
            case Member::Kind::Primitive:
                Primitive(m);
                break;
            case Member::Kind::String:
                Byte(RecordType::BinaryObjectString);
                // Each string takes a fresh id, even when its text repeats, so no back-reference
                // is written.
                Int32(nextObjectId_++);
                String(m.text);
                break;
            case Member::Kind::Null:
                Byte(RecordType::ObjectNull);
                break;
            // Inline value objects get negative ids, as nothing refers back to them.
            case Member::Kind::Object:
                // The first nested object gets -(0 + 2) = -2, the next -3, and -1 stays with the
                // header. The counter moves before the recursive call, so an object inside this
                // one gets a different id.
                ClassRecord(*m.object, -(nestedCount_++ + 2));
                break;
        }
    }

    void Primitive(const Member& m) {
        switch (m.primitive) {
            case PrimitiveType::Boolean:
                out_.Append(m.boolean ? 1 : 0);
                break;
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                // Casting to the unsigned type of the same width keeps the two's complement bits:
                // an Int16 of -2 becomes 0xFFFE and is written as FE FF.
                Little(static_cast<std::uint8_t>(m.integer));
                break;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                Little(static_cast<std::uint16_t>(m.integer));
                break;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
                Little(static_cast<std::uint32_t>(m.integer));
                break;
            case PrimitiveType::Int64:
                Little(static_cast<std::uint64_t>(m.integer));
                break;
            case PrimitiveType::UInt64:
                Little(m.unsignedInteger);
                break;
            case PrimitiveType::Single:
                // Narrowed to float first, because bit_cast needs source and target of equal size.
                Little(std::bit_cast<std::uint32_t>(static_cast<float>(m.real)));
                break;
            case PrimitiveType::Double:
                Little(std::bit_cast<std::uint64_t>(m.real));
                break;
            default:
                throw SaveEncodeError("member " + m.name + " has unsupported primitive type " +
                                      std::to_string(static_cast<int>(m.primitive)));
        }
    }

    template <class U>
    void Little(U value) {
        std::uint8_t bytes[sizeof(U)];
        // Shifting puts the lowest byte first whatever the byte order of the machine: 0x01020304
        // is written as 04 03 02 01.
        for (std::size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
        out_.Append(bytes);
    }
    void Int32(std::int32_t v) { Little(static_cast<std::uint32_t>(v)); }
    void Byte(RecordType t) { out_.Append(static_cast<std::uint8_t>(t)); }

    // Length-prefixed UTF-8 with a 7-bit variable-length count.
    void String(const std::string& s) {
        if (s.size() > 0x7FFFFFFF) throw SaveEncodeError("string too long");
        auto length = static_cast<std::uint32_t>(s.size());
        // Seven bits go out at a time, lowest first, with the high bit set while more follow. A
        // size of 300 gives 0x2C with the flag, so 0xAC, then 0x02. The body runs at least once,
        // so an empty string still writes its zero count. The count is in bytes, not characters.
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length != 0) b |= 0x80;
            out_.Append(b);
        } while (length != 0);
        out_.Append(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
    }

    GrowableBuffer& out_;
    // Library name to id; complete before the first class record is written.
    std::map<std::string, std::int32_t> libraries_;
    std::int32_t nextObjectId_ = 1000;
    std::int32_t nestedCount_ = 0;
};

}  // namespace

// If Writer throws, the partly filled buffer is dropped with the exception, so a caller receives a
// whole message or none.
GrowableBuffer Write(const Object& root) {
    GrowableBuffer buffer;
    Writer(buffer).Message(root);
    return buffer;
}

}  // namespace hv::core::nrbf
