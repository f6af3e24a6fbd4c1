#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/contact.h"

namespace hv::bt {

struct ColliderRec;

// One contact or trigger pair between two colliders, lower id first. It lives from the step the two
// first touch until the step they part; while both sides sleep it is left alone and keeps what it last
// held. Its points vector keeps its capacity, so a resting pair costs no allocation.
struct ContactPair {
    ColliderRec* first = nullptr;
    ColliderRec* second = nullptr;
    std::uint64_t firstId = 0, secondId = 0;
    std::uint64_t seenStep = 0;  // the last step whose contacts named this pair
    glm::vec3 impulseOnFirst{0.0f};
    std::vector<ContactPoint> points;  // normals point towards the first collider
    bool trigger = false;
    bool entered = false;  // began in the step it was last seen
    bool used = false;     // the slot holds a pair
};

// The pairs in flat slots that never move (a freed slot is reused), found by their two ids through an
// open-addressing table: a step's lookups touch no allocator and no tree of nodes.
class ContactPairs {
public:
    // The slot of the pair, or -1.
    int Find(std::uint64_t firstId, std::uint64_t secondId) const;
    // The slot of a new pair; the caller fills it in. The pair must not exist yet.
    int Add(std::uint64_t firstId, std::uint64_t secondId);
    void Remove(int slot);
    void Clear();

    ContactPair& operator[](int slot) { return slots_[static_cast<std::size_t>(slot)]; }
    const ContactPair& operator[](int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    // Slots in use and free alike; check `used`.
    int SlotCount() const { return static_cast<int>(slots_.size()); }
    int size() const { return count_; }

private:
    struct Entry {
        std::uint64_t a = 0, b = 0;  // ids start at 1: a == 0 marks an empty entry
        int slot = -1;
    };
    std::size_t Home(std::uint64_t a, std::uint64_t b) const;
    void Grow();
    void Insert(const Entry& e);

    std::vector<ContactPair> slots_;
    std::vector<int> free_;
    std::vector<Entry> table_;  // a power of two long, at most half full
    int count_ = 0;
};

}  // namespace hv::bt
