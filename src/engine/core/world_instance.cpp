/*
 * Hands out process-wide slot numbers and tracks which instance tables are alive and which one is
 * current. A slot number means the same type in every table, so tables differ only in the pointers
 * they hold. Push appends a table to the live list and makes it current; Pop takes it out again.
 */
#include "engine/core/world_instance.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace hv {
namespace {

struct Registry {
    std::mutex mutex;  // slots are handed out on first use, which may be on any thread
    std::vector<std::string> slotNames;
    // Live tables, oldest first; the process's own table is always the first.
    std::vector<InstanceTable*> live;
};

Registry& Slots() {
    static Registry registry;
    return registry;
}

InstanceTable& ProcessTable() {
    static InstanceTable table;
    return table;
}

std::vector<InstanceTable*>& LiveTables() {
    std::vector<InstanceTable*>& live = Slots().live;
    if (live.empty()) live.push_back(&ProcessTable());
    return live;
}

// The demangler's result comes from malloc, hence the free. A leading "hv::" is cut, so hv::Foo
// becomes Foo; if demangling fails, the raw name is used.
std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name != nullptr ? name : type.name();
    std::free(name);
    if (result.rfind("hv::", 0) == 0) result.erase(0, 4);
    return result;
}

}  // namespace

InstanceTable* InstanceTable::current_ = &ProcessTable();
InstanceTable* InstanceTable::process_ = &ProcessTable();

InstanceTable& InstanceTable::Process() {
    return *process_;
}

const std::vector<InstanceTable*>& InstanceTable::Live() {
    return LiveTables();
}

void InstanceTable::Set(std::size_t slot, void* instance) {
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    slots_[slot] = instance;
}

std::size_t InstanceTable::NewSlot(const std::type_info& type) {
    Registry& registry = Slots();
    const std::lock_guard lock(registry.mutex);
    registry.slotNames.push_back(Demangled(type));
    return registry.slotNames.size() - 1;
}

std::string InstanceTable::SlotName(std::size_t slot) {
    Registry& registry = Slots();
    const std::lock_guard lock(registry.mutex);
    return slot < registry.slotNames.size() ? registry.slotNames[slot] : "unknown";
}

// Slots that already hold a different instance are left alone.
void InstanceTable::ForgetEverywhere(std::size_t slot, const void* instance) {
    for (InstanceTable* table : LiveTables())
        if (table->Get(slot) == instance) table->Set(slot, nullptr);
}

// The list keeps a bare pointer while the caller owns the table, so Pop must run before the table
// is freed.
std::unique_ptr<InstanceTable> InstanceTable::Push() {
    auto table = std::make_unique<InstanceTable>();
    LiveTables().push_back(table.get());
    current_ = table.get();
    return table;
}

// With the process table, A and B live, popping B while it is current returns to A; popping A
// instead leaves B current.
void InstanceTable::Pop(const InstanceTable& table) {
    std::vector<InstanceTable*>& live = LiveTables();
    std::erase(live, &table);
    // The newest World still alive (or the process table) is current again.
    if (current_ == &table) current_ = live.back();
}

}  // namespace hv
