/*
 * Decodes a .NET binary-format record into a tree of objects in one forward pass. Message checks
 * the header and then descends: ObjectRecord reads or looks up a class layout, MemberValue reads
 * each value by that layout and calls ObjectRecord again for nested objects. They share the read
 * offset, the tables of libraries and layouts that later records refer to by id, and the running
 * totals held against the limits. A refused record throws, so the caller gets a whole tree or
 * none.
 */
#include "core/save/nrbf_reader.h"

#include <bit>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/save/nrbf_record_type.h"
#include "core/save/save_error.h"

namespace hv::core::nrbf {
namespace {

// Our records are two levels deep and hold a few dozen members; limits far beyond that stop a crafted
// record from costing more than a few megabytes to decode. A ClassWithId record is a few bytes that
// stand for a whole class's members, so the totals over the record are what is bounded.
constexpr int kMaxDepth = 16;
// Applies to one class definition, while kMaxTotalMembers adds up the members of every object:
// four objects with 1024 members each just fit.
constexpr std::int32_t kMaxMembers = 1024;
constexpr std::size_t kMaxObjects = 256;
constexpr std::size_t kMaxTotalMembers = 4096;
// Names are copied into every object that uses them.
constexpr std::size_t kMaxCopiedNameBytes = std::size_t{1} << 20;

// `primitive` is filled in only for primitives and primitive arrays, `className` only for the two
// class kinds.
struct MemberType {
    BinaryType binary = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
};

// A class layout, shared by the objects that use it. The two vectors run in parallel: index i
// describes the same member in both.
struct ClassMetadata {
    std::string name;
    std::string libraryName;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
};

// Keeps a view of the bytes, not a copy, so they must outlive the reader. Offset and tables are
// not reset, so one Reader decodes one message.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    Object Message() {
        if (RecordByte() != RecordType::SerializedStreamHeader) Fail("stream does not start with a header");
        Int32();  // root id: our root is always the first object record
        Int32();  // header id
        const std::int32_t major = Int32();
        const std::int32_t minor = Int32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        // SkipLibraries has already consumed the record's type byte, so ObjectRecord starts at the
        // object id.
        Object root = ObjectRecord(SkipLibraries(), 0);
        // Libraries may also stand between the root and the end. Bytes after the end record, such
        // as zero padding, are not read.
        if (SkipLibraries() != RecordType::MessageEnd) Fail("expected the message end after the root object");
        return root;
    }

private:
    // The offset reported is where reading stood, which is often just past the offending value.
    [[noreturn]] void Fail(const std::string& why) const {
        throw SaveDecodeError("binary record: " + why + " (at byte " + std::to_string(offset_) + ")");
    }

    // Compares with the bytes left instead of adding to offset_, because a huge count could wrap
    // the sum around.
    void Need(std::size_t count) const {
        if (count > bytes_.size() - offset_) Fail("unexpected end of data");
    }

    std::uint8_t Byte() {
        Need(1);
        return bytes_[offset_++];
    }
    RecordType RecordByte() { return static_cast<RecordType>(Byte()); }

    // Puts the least significant byte first whatever the host's byte order: the bytes 2C 01 give
    // 0x012C, which is 300.
    template <class U>
    U Little() {
        Need(sizeof(U));
        U value = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            value |= static_cast<U>(static_cast<U>(bytes_[offset_ + i]) << (8 * i));
        offset_ += sizeof(U);
        return value;
    }
    std::int32_t Int32() { return static_cast<std::int32_t>(Little<std::uint32_t>()); }

    // The length prefix holds seven bits per byte, low bits first, with the top bit saying that
    // another byte follows: AC 02 means 44 + (2 << 7) = 300. It counts bytes, not characters.
    std::string String() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts 0 to 28 allow five prefix bytes, enough for 32 bits. A sixth would shift by
            // more than the width of the number.
            if (shift > 28) Fail("string length prefix too long");
            const std::uint8_t b = Byte();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (length > 0x7FFFFFFF) Fail("negative string length");
        // Checked before the string is built, so a false length cannot allocate more than the data
        // that is left.
        Need(length);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
        offset_ += length;
        return s;
    }

    // Library records may come before any object record; returns the first other record type.
    RecordType SkipLibraries() {
        for (;;) {
            const RecordType type = RecordByte();
            if (type != RecordType::BinaryLibrary) return type;
            const std::int32_t id = Int32();
            std::string name = String();
            if (!libraries_.emplace(id, std::move(name)).second)
                Fail("library id " + std::to_string(id) + " defined twice");
        }
    }

    // The reference stays valid while more libraries are added, since map entries do not move.
    const std::string& Library(std::int32_t id) const {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail("unknown library id " + std::to_string(id));
        return it->second;
    }

    // Takes a record whose type byte has been read. The layout comes first, then the id is
    // registered and the totals checked, and only then are the values read. The root has depth 0,
    // and depth 16 is still accepted.
    Object ObjectRecord(RecordType type, int depth) {
        if (depth > kMaxDepth) Fail("objects nested too deeply");
        if (++objectCount_ > kMaxObjects) Fail("more than " + std::to_string(kMaxObjects) + " objects");
        const std::int32_t objectId = Int32();
        std::shared_ptr<const ClassMetadata> metadata;
        switch (type) {
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes: {
                auto read = std::make_shared<ClassMetadata>();
                ClassMetadata& fresh = *read;
                fresh.name = String();
                const std::int32_t count = Int32();
                // Every member takes at least a byte of name and a byte of type, so a count larger than
                // what is left is corrupt; this also bounds the allocation below.
                if (count < 0 || count > kMaxMembers ||
                    static_cast<std::size_t>(count) > bytes_.size() - offset_)
                    Fail("bad member count " + std::to_string(count));
                std::set<std::string, std::less<>> seen;
                for (std::int32_t i = 0; i < count; ++i) {
                    fresh.memberNames.push_back(String());
                    // The format's own reader refuses a class that names a member twice, and which
                    // of the two values counts would be a guess.
                    if (!seen.insert(fresh.memberNames.back()).second)
                        Fail("member " + fresh.memberNames.back() + " of " + fresh.name + " appears twice");
                }
                // The names of all members come first, then all type codes, then the extra details
                // of the types that have any. That is why these are separate loops; merging them
                // would read the wrong bytes.
                fresh.memberTypes.resize(static_cast<std::size_t>(count));
                for (auto& t : fresh.memberTypes) {
                    const std::uint8_t code = Byte();
                    // Checked on the raw byte, so no code above the last known kind is stored as a
                    // BinaryType.
                    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                        Fail("bad member type " + std::to_string(code));
                    t.binary = static_cast<BinaryType>(code);
                }
                for (auto& t : fresh.memberTypes) AdditionalInfo(t);
                // Only this record type ends with a library id, and the library must have been
                // declared by now. A system class keeps an empty library name.
                if (type == RecordType::ClassWithMembersAndTypes) fresh.libraryName = Library(Int32());
                metadata = std::move(read);
                break;
            }
            case RecordType::ClassWithId: {
                // This record carries no layout, just the id of an earlier object whose layout it
                // shares.
                const std::int32_t metadataId = Int32();
                const auto it = metadata_.find(metadataId);
                if (it == metadata_.end())
                    Fail("ClassWithId refers to unknown object " + std::to_string(metadataId));
                metadata = it->second;  // shared, never copied
                break;
            }
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembers:
                Fail("class records without member types are not supported");
            default:
                Fail("expected a class record, found record type " + std::to_string(static_cast<int>(type)));
        }
        // Registered before the values are read, so a nested object of the same class can already
        // refer to this id. Objects that borrowed their layout are registered as well and can be
        // referred to in turn.
        if (!metadata_.emplace(objectId, metadata).second)
            Fail("object id " + std::to_string(objectId) + " used twice");

        const ClassMetadata& m = *metadata;
        // Totals are checked before any name is copied. With 100 members per object, the 40th
        // object brings the count to 4000 and the 41st is refused at 4100.
        memberCount_ += m.memberNames.size();
        if (memberCount_ > kMaxTotalMembers)
            Fail("more than " + std::to_string(kMaxTotalMembers) + " members in all");
        copiedNameBytes_ += m.name.size() + m.libraryName.size();
        for (const std::string& name : m.memberNames) copiedNameBytes_ += name.size();
        if (copiedNameBytes_ > kMaxCopiedNameBytes) Fail("class and member names too long in all");

        Object object;
        object.className = m.name;
        object.libraryName = m.libraryName;
        object.members.reserve(m.memberNames.size());
        // Values carry no names of their own, so they must be read in exactly the declared order.
        for (std::size_t i = 0; i < m.memberNames.size(); ++i)
            object.members.push_back(MemberValue(m.memberNames[i], m.memberTypes[i], depth));
        return object;
    }

    // Reads the details that follow the type codes. The kinds not listed have none, so nothing may
    // be consumed for them.
    void AdditionalInfo(MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = PrimitiveCode();
                break;
            case BinaryType::SystemClass:
                t.className = String();
                break;
            case BinaryType::Class:
                // Only the nested record's own library id has to be known; writers may declare the
                // library after this reference.
                t.className = String();
                Int32();
                break;
            default:
                break;
        }
    }

    PrimitiveType PrimitiveCode() {
        const std::uint8_t code = Byte();
        // The enumeration runs from 1 to 18 and has no code 4.
        if (code < 1 || code > 18 || code == 4) Fail("bad primitive type " + std::to_string(code));
        return static_cast<PrimitiveType>(code);
    }

    // A primitive member is written bare, without a record type byte, so it returns before
    // SkipLibraries could take its first byte for a record type. Other supported members start
    // with a record.
    Member MemberValue(const std::string& name, const MemberType& type, int depth) {
        Member m;
        m.name = name;
        switch (type.binary) {
            case BinaryType::Primitive:
                m.primitive = type.primitive;
                PrimitiveValue(m);
                return m;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::SystemClass:
            case BinaryType::Class:
                break;
            default:
                Fail("array member " + name + " is not supported");
        }
        // A library may be declared right in front of the nested object that needs it.
        const RecordType record = SkipLibraries();
        switch (record) {
            case RecordType::ObjectNull:
                m.kind = Member::Kind::Null;
                return m;
            case RecordType::BinaryObjectString:
                // A member declared as Object may hold a string, a boxed primitive or a class
                // instance, while one declared as a class takes only an instance or null.
                if (type.binary != BinaryType::String && type.binary != BinaryType::Object)
                    Fail("string for class member " + name);
                // The string's own object id has to be consumed to reach the text. It is not kept,
                // since references are refused.
                Int32();
                m.kind = Member::Kind::String;
                m.text = String();
                return m;
            case RecordType::MemberPrimitiveTyped:
                if (type.binary != BinaryType::Object) Fail("boxed primitive for typed member " + name);
                // The declared type says only Object, so a boxed value brings its own type code.
                m.primitive = PrimitiveCode();
                PrimitiveValue(m);
                return m;
            case RecordType::MemberReference:
                Fail("object references are not supported (member " + name + ")");
            default:
                // Any remaining record type is passed on to ObjectRecord, which refuses those that
                // are not class records.
                if (type.binary == BinaryType::String) Fail("member " + name + " should hold a string");
                m.kind = Member::Kind::Object;
                m.object = std::make_shared<Object>(ObjectRecord(record, depth + 1));
                return m;
        }
    }

    // m.primitive must be set beforehand, as it decides how many bytes are read and which field
    // receives the value.
    void PrimitiveValue(Member& m) {
        switch (m.primitive) {
            case PrimitiveType::Boolean: {
                const std::uint8_t b = Byte();
                if (b > 1) Fail("boolean " + m.name + " holds " + std::to_string(b));
                m.boolean = b == 1;
                break;
            }
            case PrimitiveType::Byte:
                m.integer = Little<std::uint8_t>();
                break;
            case PrimitiveType::SByte:
                // An SByte is signed: its sign extends on purpose.
                // NOLINTNEXTLINE(bugprone-signed-char-misuse)
                m.integer = static_cast<std::int8_t>(Little<std::uint8_t>());
                break;
            case PrimitiveType::Int16:
                m.integer = static_cast<std::int16_t>(Little<std::uint16_t>());
                break;
            case PrimitiveType::UInt16:
                m.integer = Little<std::uint16_t>();
                break;
            case PrimitiveType::Int32:
                m.integer = Int32();
                break;
            case PrimitiveType::UInt32:
                m.integer = Little<std::uint32_t>();
                break;
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
                m.integer = static_cast<std::int64_t>(Little<std::uint64_t>());
                break;
            case PrimitiveType::UInt64:
            case PrimitiveType::DateTime:
                // Values from 2^63 up turn negative in `integer`, so the unsigned field keeps them
                // whole. A DateTime stays a raw 64-bit number here.
                m.unsignedInteger = Little<std::uint64_t>();
                m.integer = static_cast<std::int64_t>(m.unsignedInteger);
                break;
            case PrimitiveType::Single:
                // Reinterprets the bits, so 0x3F800000 becomes 1.0; widening to double loses
                // nothing.
                m.real = std::bit_cast<float>(Little<std::uint32_t>());
                break;
            case PrimitiveType::Double:
                m.real = std::bit_cast<double>(Little<std::uint64_t>());
                break;
            case PrimitiveType::Char: {
                // One UTF-8 encoded character.
                const std::uint8_t lead = Byte();
                // The lead byte tells how many bytes follow: none for 0x41, two for 0xE2.
                const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
                Need(static_cast<std::size_t>(extra));
                offset_ += static_cast<std::size_t>(extra);
                m.integer = lead;
                break;
            }
            // The format writes a Decimal as text, so it is read and kept like a string.
            case PrimitiveType::Decimal:
            case PrimitiveType::String:
                m.text = String();
                break;
            // A null has no bytes of its own; consuming one would shift everything after it.
            case PrimitiveType::Null:
                break;
        }
    }

    std::span<const std::uint8_t> bytes_;
    // Position of the next unread byte. It stays at or below bytes_.size(), which the subtraction
    // in Need relies on.
    std::size_t offset_ = 0;
    std::map<std::int32_t, std::string> libraries_;
    // Keyed by object id, not class name, so several ids can point to one layout.
    std::map<std::int32_t, std::shared_ptr<const ClassMetadata>> metadata_;
    std::size_t objectCount_ = 0;
    std::size_t memberCount_ = 0;
    std::size_t copiedNameBytes_ = 0;
};

}  // namespace

// The result owns its strings and nested objects, so the bytes may be released once this returns.
Object Read(std::span<const std::uint8_t> bytes) {
    return Reader(bytes).Message();
}

}  // namespace hv::core::nrbf
