/*
 * Reaches the world through the owning object without a null check, so the accessors and routine
 * calls need an attached component.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace hv {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
const FrameTime& Component::time() const {
    return owner_->world().time();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The flag is already stored, so a change on an inactive object is kept but runs no hook here.
    if (destroyed_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        owner_->world().ActivateComponent(*this);
    } else if (enableCalled_) {
        // Cleared before the hook, so OnDisable runs at most once for each OnEnable.
        enableCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed_ || !owner_->activeInHierarchy()) return {};  // an inactive object runs no routines
    return owner_->world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    owner_->world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    owner_->world().routines().StopOwner(this);
}

}  // namespace hv
