#include "engine/bullet/contact_pairs.h"

#include <utility>

namespace hv::bt {

std::size_t ContactPairs::Home(std::uint64_t a, std::uint64_t b) const {
    // Ids are small counters: mix both so neighbouring pairs spread over the table.
    std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h) & (table_.size() - 1);
}

int ContactPairs::Find(std::uint64_t firstId, std::uint64_t secondId) const {
    if (table_.empty()) return -1;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = Home(firstId, secondId);; i = (i + 1) & mask) {
        const Entry& e = table_[i];
        if (e.a == 0) return -1;
        if (e.a == firstId && e.b == secondId) return e.slot;
    }
}

void ContactPairs::Insert(const Entry& entry) {
    const std::size_t mask = table_.size() - 1;
    std::size_t i = Home(entry.a, entry.b);
    while (table_[i].a != 0) i = (i + 1) & mask;
    table_[i] = entry;
}

void ContactPairs::Grow() {
    std::vector<Entry> old = std::move(table_);
    table_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    for (const Entry& e : old)
        if (e.a != 0) Insert(e);
}

int ContactPairs::Add(std::uint64_t firstId, std::uint64_t secondId) {
    if (static_cast<std::size_t>(count_ + 1) * 2 > table_.size()) Grow();
    int slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<int>(slots_.size());
        slots_.emplace_back();
    }
    ContactPair& p = slots_[static_cast<std::size_t>(slot)];
    p.firstId = firstId;
    p.secondId = secondId;
    p.used = true;
    Insert({firstId, secondId, slot});
    ++count_;
    return slot;
}

void ContactPairs::Remove(int slot) {
    ContactPair& p = slots_[static_cast<std::size_t>(slot)];
    if (!p.used) return;
    const std::size_t mask = table_.size() - 1;
    std::size_t i = Home(p.firstId, p.secondId);
    while (table_[i].slot != slot) i = (i + 1) & mask;
    // Backward-shift deletion: pull later entries of the same run into the gap so lookups never stop
    // early at a hole.
    for (std::size_t j = (i + 1) & mask; table_[j].a != 0; j = (j + 1) & mask) {
        const std::size_t home = Home(table_[j].a, table_[j].b);
        // Entry j may move to i when its home is not cyclically inside (i, j].
        const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!between) {
            table_[i] = table_[j];
            i = j;
        }
    }
    table_[i] = Entry{};
    p.used = false;
    p.first = p.second = nullptr;
    p.points.clear();  // keeps its capacity for the next pair in this slot
    free_.push_back(slot);
    --count_;
}

void ContactPairs::Clear() {
    for (int s = 0; s < SlotCount(); ++s) Remove(s);
}

}  // namespace hv::bt
