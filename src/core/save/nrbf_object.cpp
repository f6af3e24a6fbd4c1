/*
 * Each factory sets the tag and the one value field that belongs to it, leaving the rest at their
 * defaults; lookup is a linear search by exact name.
 */
#include "core/save/nrbf_object.h"

namespace hv::core::nrbf {

Member Member::Bool(std::string name, bool value) {
    Member m;
    m.name = std::move(name);
    m.primitive = PrimitiveType::Boolean;
    m.boolean = value;
    return m;
}

Member Member::Int32(std::string name, std::int32_t value) {
    Member m;
    m.name = std::move(name);
    m.primitive = PrimitiveType::Int32;
    m.integer = value;
    return m;
}

Member Member::Single(std::string name, float value) {
    Member m;
    m.name = std::move(name);
    m.primitive = PrimitiveType::Single;
    m.real = value;
    return m;
}

Member Member::Nested(std::string name, std::shared_ptr<Object> value) {
    Member m;
    m.name = std::move(name);
    m.kind = Kind::Object;
    m.object = std::move(value);
    return m;
}

// The pointer leads into `members`, so changing that vector can invalidate it. Null means no such
// name.
const Member* Object::Find(std::string_view memberName) const {
    for (const Member& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

}  // namespace hv::core::nrbf
